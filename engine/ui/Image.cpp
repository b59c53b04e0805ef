/*
 * Works out where in its box a sprite is drawn and how much of it a fill shows. DrawRect narrows
 * the RectTransform's box to the sprite's aspect, and FilledRect cuts that result further. Sprite
 * sizes are asked of UiModule on each call, not kept here.
 */
#include "engine/ui/Image.h"

#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace Ember {

void Image::SetSprite(std::string name) {
  if (name == sprite) return;
  sprite = std::move(name);
  MarkLayout();
}

std::optional<Vec2> Image::SpriteSize() const {
  auto size = GetEngine().GetModule<UiModule>().SpriteSize(sprite);
  // A size with a side of zero or less counts as unknown, so DrawRect's aspect divisions never
  // meet a zero.
  if (size && (size->x <= 0 || size->y <= 0)) return std::nullopt;
  return size;
}

void Image::SetNativeSize() {
  RectTransform* rect = GetRectTransform();
  auto size = SpriteSize();
  if (!rect || !size) return;
  rect->SetAnchorMax(rect->AnchorMin());
  rect->SetSizeDelta(*size);
}

Rect Image::DrawRect() const {
  RectTransform* rect = GetRectTransform();
  if (!rect) return {};
  Rect r = rect->GetRect();
  auto size = preserveAspect ? SpriteSize() : std::nullopt;
  if (!size || r.width <= 0 || r.height <= 0) return r;
  float spriteAspect = size->x / size->y;
  float boxAspect = r.width / r.height;
  Vec2 pivot = rect->Pivot();
  // A 200 x 100 sprite (aspect 2) in a 100 x 100 box keeps width 100 and gets height 50; a pivot y
  // of 0.5 then moves it by half of the 50 left over, 25.
  if (spriteAspect > boxAspect) {
    float h = r.width / spriteAspect;
    return {r.x, r.y + (r.height - h) * pivot.y, r.width, h};
  }
  float w = r.height * spriteAspect;
  return {r.x + (r.width - w) * pivot.x, r.y, w, r.height};
}

Rect Image::FilledRect() const {
  Rect r = DrawRect();
  if (type != ImageType::Filled) return r;
  float amount = FillAmount();
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * amount;
    return {fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height};
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * amount;
    return {r.x, fillOrigin == 1 ? r.y + r.height - h : r.y, r.width, h};
  }
  return r;
}

float Image::PreferredWidth() const {
  auto size = SpriteSize();
  return size ? size->x : 0;
}

float Image::PreferredHeight() const {
  auto size = SpriteSize();
  return size ? size->y : 0;
}

}  // namespace Ember
