/*
 * Adds the animated offset to the size delta captured by the first successful write; the rectangle
 * transform is looked up on demand and kept.
 */
#include "game/foundation/tween/TweenSize.h"

#include "engine/ui/RectTransform.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenSize::Fields(Ember::FieldList<TweenSize>& f) {
  AddTweenFields(f);
  f.Add("x", &TweenSize::x);
  f.Add("y", &TweenSize::y);
  f.Add("startState", &TweenSize::startState);
  AddActivationFields(f);
  f.Add("ignoreTimeScale", &TweenSize::ignoreTimeScale);
}

// State sets ignoreStartState even when the guard then returns, and Start respects that flag.
// ForceSetState alone does not set it, so Start would still apply startState over it.
TweenSize::TweenSize()
    : TwoStateTween({.guard = true,
                     .activateOnAnyChange = true,
                     .start = TweenRules::Start::FirstFrameUnlessSet,
                     .in = TweenRules::InCompletion::ListThenTrigger,
                     .out = TweenRules::OutCompletion::ListThenDestroyDeactivate}) {
  valueIn = {100, 100};
  valueOut = {50, 50};
}

void TweenSize::Write(const Ember::Vec2& v) {
  if (!rect_) rect_ = GetGameObject().GetComponent<Ember::RectTransform>();
  Ember::RectTransform* rect = rect_.Get();
  // The origin stays unset here, so a later write that finds the rectangle can still capture it.
  if (!rect) return;
  Ember::Vec2 size = rect->SizeDelta();
  if (!origin_) origin_ = size;
  // With an origin width of 200, valueIn 100 gives 300 and valueOut 50 gives 250.
  if (x) size.x = origin_->x + v.x;
  if (y) size.y = origin_->y + v.y;
  rect->SetSizeDelta(size);
}

}  // namespace Vesmark
