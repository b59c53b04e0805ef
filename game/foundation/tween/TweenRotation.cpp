/*
 * Each write adds the animated offset to the local Euler angles captured by the first one, so a
 * step depends on that fixed origin and never on the previous step.
 */
#include "game/foundation/tween/TweenRotation.h"

#include "engine/object/Transform.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenRotation::Fields(Ember::FieldList<TweenRotation>& f) {
  AddTweenFields(f);
  f.Add("x", &TweenRotation::x);
  f.Add("y", &TweenRotation::y);
  f.Add("z", &TweenRotation::z);
  f.Add("startState", &TweenRotation::startState);
  f.Add("ignoreTimeScale", &TweenRotation::ignoreTimeScale);
}

// With ListOnly, CompleteOut never reaches DestroyOrDeactivate, so destroyWhenOut and
// disactiveWhenOut have no effect on this component.
TweenRotation::TweenRotation()
    : TwoStateTween({.guard = true,
                     .externalDuration = true,
                     .start = TweenRules::Start::FirstFrame,
                     .in = TweenRules::InCompletion::ListOnly,
                     .out = TweenRules::OutCompletion::ListOnly}) {}

void TweenRotation::Write(const Ember::Vec3& v) {
  Ember::Transform& t = GetTransform();
  Ember::Vec3 angles = t.LocalEulerAngles();
  // Captured before anything is written: from an origin of 30, an offset of 90 gives 120 however
  // often it is written.
  if (!origin_) origin_ = angles;
  if (x) angles.x = origin_->x + v.x;
  if (y) angles.y = origin_->y + v.y;
  if (z) angles.z = origin_->z + v.z;
  t.SetLocalEulerAngles(angles);
}

}  // namespace Vesmark
