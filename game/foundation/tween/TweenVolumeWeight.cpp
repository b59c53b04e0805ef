/*
 * Turns the animated value into a volume weight in one of three ways: added to the first weight
 * read, multiplied by it, or written as it is.
 */
#include "game/foundation/tween/TweenVolumeWeight.h"

#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenVolumeWeight::Fields(Ember::FieldList<TweenVolumeWeight>& f) {
  AddValueFields(f);
  AddTimeAndEaseFields(f);
  f.Add("relative", &TweenVolumeWeight::relative);
  f.Add("multiplier", &TweenVolumeWeight::multiplier);
  f.Add("startState", &TweenVolumeWeight::startState);
  AddActivationFieldsWithoutTrigger(f);
  f.Add("ignoreTimeScale", &TweenVolumeWeight::ignoreTimeScale);
}

// With delays off, StartTween uses a delay of 0 whatever delayIn and delayOut hold. A startState
// of None makes Start write nothing, so the volume keeps its own weight until the first state
// change.
TweenVolumeWeight::TweenVolumeWeight()
    : TwoStateTween({.guard = true,
                     .activateOnAnyChange = true,
                     .delays = false,
                     .start = TweenRules::Start::FirstFrame,
                     .in = TweenRules::InCompletion::ListOnly,
                     .out = TweenRules::OutCompletion::ListThenDestroyDeactivate}) {
  valueIn = 1;
  valueOut = 0;
  timeIn = 1;
  timeOut = 1;
}

void TweenVolumeWeight::Write(const float& v) {
  if (!volume_) volume_ = GetGameObject().GetComponent<PostProcessVolume>();
  PostProcessVolume* volume = volume_.Get();
  if (!volume) return;
  if (!origin_) origin_ = volume->weight;
  // For an origin of 0.5 and v = 0.4 the weight becomes 0.9 when relative, 0.2 with multiplier and
  // 0.4 with neither.
  if (relative) {
    volume->weight = *origin_ + v;
  } else if (multiplier) {
    volume->weight = *origin_ * v;
  } else {
    volume->weight = v;
  }
}

}  // namespace Vesmark
