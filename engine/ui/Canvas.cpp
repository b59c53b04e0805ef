#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"

namespace Ember {

bool Canvas::IsRootCanvas() const {
  GameObject* parent = GetGameObject().Parent();
  return !parent || !parent->GetComponent<RectTransform>();
}

Canvas* Canvas::RootCanvas() const {
  for (GameObject* o = &GetGameObject(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c;
  return nullptr;
}

float Canvas::OwnScaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  Vec2 screen = GetEngine().GetModule<UiModule>().ScreenSize();
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

float Canvas::ScaleFactor() const {
  const Canvas* root = RootCanvas();
  return root ? root->OwnScaleFactor() : 1.0f;
}

bool Canvas::SortsOnItsOwn() const { return IsRootCanvas() || overrideSorting; }

int Canvas::SortingOrder() const {
  if (SortsOnItsOwn()) return sortingOrder;
  for (GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>(); c && c->SortsOnItsOwn()) return c->sortingOrder;
  return sortingOrder;
}

Vec2 Canvas::CanvasSize() const {
  return GetEngine().GetModule<UiModule>().ScreenSize() / ScaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPoint) const { return screenPoint / ScaleFactor(); }

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

void Canvas::DriveRootRect(const RectTransform& rect) const {
  Vec2 screen = GetEngine().GetModule<UiModule>().ScreenSize();
  float scale = OwnScaleFactor();
  rect.sizeDelta_ = screen / scale;
  Transform& t = GetTransform();
  Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
  if (!(t.Position() == centre)) t.SetPosition(centre);
  if (!(t.Rotation() == Quat::Identity())) t.SetRotation(Quat::Identity());
  Vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : Vec3::One();
  auto part = [scale](float p) { return p != 0 ? scale / p : scale; };
  Vec3 localScale{part(parentScale.x), part(parentScale.y), part(parentScale.z)};
  if (!(t.LocalScale() == localScale)) t.SetLocalScale(localScale);
  Vec3 local = t.LocalPosition();
  rect.anchoredPosition_ = {local.x, local.y};
  rect.lastWritten_ = local;
  rect.written_ = true;
}

void Canvas::OnEnable() { GetEngine().GetModule<UiModule>().RegisterCanvas(*this); }

void Canvas::OnDisable() {
  if (auto* ui = GetEngine().FindModule<UiModule>()) ui->UnregisterCanvas(*this);
}

}  // namespace Ember
