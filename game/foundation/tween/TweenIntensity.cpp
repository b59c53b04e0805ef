/*
 * Writes the two-state tween's value to a light's intensity, either directly or scaled by the
 * intensity the light had at the first write. The setters change an end value and pass it on to
 * the base class's SetValue.
 */
#include "game/foundation/tween/TweenIntensity.h"

#include "engine/render/Light.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenIntensity::Fields(Ember::FieldList<TweenIntensity>& f) {
  AddTweenFields(f);
  f.Add("multiplier", &TweenIntensity::multiplier);
  f.Add("startState", &TweenIntensity::startState);
  AddActivationFields(f);
  f.Add("ignoreTimeScale", &TweenIntensity::ignoreTimeScale);
}

TweenIntensity::TweenIntensity()
    : TwoStateTween({.guard = true,
                     .activateOnAnyChange = true,
                     .start = TweenRules::Start::FirstFrame,
                     .in = TweenRules::InCompletion::ListThenTrigger,
                     .out = TweenRules::OutCompletion::DestroyDeactivateThenList}) {
  valueIn = 1;
  valueOut = 0;
  timeIn = 1;
  timeOut = 1;
}

// Shown whichever state the component is in; state itself is not touched here.
void TweenIntensity::SetValueIn(float v) {
  valueIn = v;
  SetValue(v);
}

void TweenIntensity::SetValueOut(float v) {
  valueOut = v;
  SetValue(v);
}

void TweenIntensity::Write(const float& v) {
  if (!light_) light_ = GetGameObject().GetComponent<Ember::Light>();
  Ember::Light* light = light_.Get();
  if (!light) return;
  // Taken once, before the first write, so scaling never compounds: an origin of 2.5 and a value
  // of 0.5 give 1.25 on each frame.
  if (!origin_) origin_ = light->intensity;
  light->intensity = multiplier ? v * *origin_ : v;
}

}  // namespace Vesmark
