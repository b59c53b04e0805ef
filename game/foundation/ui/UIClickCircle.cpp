/*
 * Shows a ring where a hit area is pressed. The area turns the screen position into its own local
 * space, moves the ring there and calls Show, which restarts whichever of the two tweens exist.
 * Both components look up what they need in Awake.
 */
#include "game/foundation/ui/UIClickCircle.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/foundation/tween/TweenAlpha.h"
#include "game/foundation/tween/TweenScale.h"
#include "game/foundation/ui/UIFeedback.h"

namespace Vesmark {

void UIClickCircle::Fields(Ember::FieldList<UIClickCircle>& f) {
  f.Add("tweenAlpha", &UIClickCircle::tweenAlpha);
  f.Add("tweenScale", &UIClickCircle::tweenScale);
}

void UIClickCircle::Awake() {
  // A tween set in content is kept; otherwise the one on the same object is used, and if there is
  // none Show skips it.
  if (!tweenAlpha) tweenAlpha = GetGameObject().GetComponent<TweenAlpha>();
  if (!tweenScale) tweenScale = GetGameObject().GetComponent<TweenScale>();
}

void UIClickCircle::Show() {
  if (TweenAlpha* a = tweenAlpha.Get()) a->ForceIn();
  if (TweenScale* s = tweenScale.Get()) s->ForceIn();
}

void UIClickCircleArea::Fields(Ember::FieldList<UIClickCircleArea>& f) {
  f.Add("clickCircle", &UIClickCircleArea::clickCircle);
  f.Add("hapticType", &UIClickCircleArea::hapticType);
}

void UIClickCircleArea::Awake() { rectTransform = GetGameObject().GetComponent<Ember::RectTransform>(); }

void UIClickCircleArea::OnPointerDown(Ember::PointerEventData& e) {
  UIClickCircle* circle = clickCircle.Get();
  Ember::RectTransform* area = rectTransform.Get();
  // Without a ring or a rect the press does nothing, not even vibrate.
  if (!circle || !area) return;
  Ember::Vec2 local;
  // The point is local to the area while the ring's position is local to its parent, so the two
  // spaces must agree. If the conversion fails, the ring plays where it last was.
  if (Ember::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, local))
    circle->GetTransform().SetLocalPosition({local.x, local.y, 0});
  circle->Show();
  UIFeedback::Haptic(hapticType);
}

}  // namespace Vesmark
