/*
 * Works out a graphic's drawn colour and marks its box for layout when it is enabled or disabled.
 * The rect and the canvas are looked up on each call, so nothing here goes stale when the object
 * moves in the hierarchy.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Ember {

Color Graphic::FinalColor() const {
  float alpha = CanvasGroup::AlphaAt(GetGameObject());
  // Alphas multiply, so 0.5 in all three gives 0.125.
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha};
}

RectTransform* Graphic::GetRectTransform() const { return GetGameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

// The raycaster asks this only after its own box test has passed, so the base accepts the whole
// box.
bool Graphic::IsRaycastLocationValid(Vec2) const { return true; }

void Graphic::Awake() {
  if (!GetRectTransform())
    Log::Warningf("ui: {} on \"{}\" has no RectTransform; it is neither laid out nor hit", TypeName(),
                  GetGameObject().Path());
}

void Graphic::OnEnable() { MarkLayout(); }

void Graphic::OnDisable() { MarkLayout(); }

void Graphic::MarkLayout() const {
  if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace Ember
