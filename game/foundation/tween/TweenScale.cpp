/*
 * Multiplies the first local scale read by the animated factors, then has the parent's row laid
 * out again when there is one. The base class calls Write for the start state, for jumps and for
 * each tween step, so all of them share one origin.
 */
#include "game/foundation/tween/TweenScale.h"

#include "engine/object/Transform.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenScale::Fields(Ember::FieldList<TweenScale>& f) {
  AddTweenFields(f);
  f.Add("x", &TweenScale::x);
  f.Add("y", &TweenScale::y);
  f.Add("z", &TweenScale::z);
  f.Add("startState", &TweenScale::startState);
  AddActivationFields(f);
  f.Add("ignoreTimeScale", &TweenScale::ignoreTimeScale);
}

// Start::Created makes Awake apply startState through ForceSetState, without animation or events.
// With startState false the object takes valueOut at once.
TweenScale::TweenScale()
    : TwoStateTween({.guard = true,
                     .start = TweenRules::Start::Created,
                     .in = TweenRules::InCompletion::ListThenTrigger,
                     .out = TweenRules::OutCompletion::ListThenDestroyDeactivate}) {
  valueIn = {1, 1, 0};
  valueOut = {0, 0, 0};
}

void TweenScale::Write(const Ember::Vec3& v) {
  Ember::Transform& t = GetTransform();
  Ember::Vec3 s = t.LocalScale();
  // Must be read before the first SetLocalScale: an origin taken after a factor of 0 was written
  // would be 0, and so would every later product.
  if (!origin_) origin_ = s;
  // Values are factors of the first scale read, so Out (0, 0, 0) hides and In (1, 1, ...) shows
  // the object at its authored size.
  if (x) s.x = origin_->x * v.x;
  if (y) s.y = origin_->y * v.y;
  if (z) s.z = origin_->z * v.z;
  t.SetLocalScale(s);
  if (Ember::Transform* parent = t.Parent()) {
    Ember::GameObject& p = parent->GetGameObject();
    auto* row = p.GetComponent<Ember::HorizontalLayoutGroup>();
    auto* rect = p.GetComponent<Ember::RectTransform>();
    // Runs on every write, so a tween pays for one rebuild per step.
    if (row && rect) Ember::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  }
}

}  // namespace Vesmark
