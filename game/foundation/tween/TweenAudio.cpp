/*
 * Writes the two-state tween's value to one float of an audio source, which the pitch and volume
 * classes choose through Property. Write finds the source when it needs one, records the starting
 * value once and derives each result from that record, so successive frames do not add up.
 */
#include "game/foundation/tween/TweenAudio.h"

#include "engine/audio/AudioSource.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

TweenAudioValue::TweenAudioValue()
    : TwoStateTween({.guard = true,
                     .activateOnAnyChange = true,
                     .externalDuration = true,
                     .start = TweenRules::Start::FirstFrameUnlessSet,
                     .in = TweenRules::InCompletion::ListOnly,
                     .out = TweenRules::OutCompletion::ListThenDestroyDeactivate}) {
  valueIn = 2;
  valueOut = 1;
}

// Defined here because both classes that use it are below; a derived class in another file would
// need the definition in the header.
template <typename T>
void TweenAudioValue::AddFields(Ember::FieldList<T>& f) {
  AddTweenFields(f);
  f.Add("relative", &T::relative);
  f.Add("multiplier", &T::multiplier);
  f.Add("startState", &T::startState);
  AddActivationFieldsWithoutTrigger(f);
  f.Add("ignoreTimeScale", &T::ignoreTimeScale);
}

void TweenAudioValue::Write(const float& v) {
  if (!source_) source_ = GetGameObject().GetComponent<Ember::AudioSource>();
  Ember::AudioSource* source = source_.Get();
  if (!source) return;
  float& property = Property(*source);
  // Must come before the property is written, or the tween's own output would become the origin.
  if (!origin_) origin_ = property;
  // From an origin of 1, the default values 2 and 1 give 3 and 2 with relative, but 2 and 1 with
  // multiplier.
  if (relative) {
    property = *origin_ + v;
  } else if (multiplier) {
    property = *origin_ * v;
  } else {
    property = v;
  }
}

void TweenAudioPitch::Fields(Ember::FieldList<TweenAudioPitch>& f) { AddFields(f); }
float& TweenAudioPitch::Property(Ember::AudioSource& source) const { return source.pitch; }

void TweenAudioVolume::Fields(Ember::FieldList<TweenAudioVolume>& f) { AddFields(f); }
float& TweenAudioVolume::Property(Ember::AudioSource& source) const { return source.volume; }

}  // namespace Vesmark
