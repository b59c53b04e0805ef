#pragma once
// Animate the pitch or the volume of their object's audio source, relative to the value first
// read from it (relative adds, multiplier multiplies; relative wins). Guarded; activeWhenIn acts
// on every change; they animate on inactive objects too; a State written before the first
// frame wins over startState; durations may come from externalTimeIn / externalTimeOut.
#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Ember {
class AudioSource;
}

namespace Vesmark {

class TweenAudioValue : public TwoStateTween<float, Ember::Component> {
 public:
  bool relative = false;
  bool multiplier = false;
  bool startState = false;

 protected:
  TweenAudioValue();
  template <typename T>
  static void AddFields(Ember::FieldList<T>& f);

  virtual float& Property(Ember::AudioSource& source) const = 0;
  void Write(const float& v) override;
  std::optional<bool> InitialState() const override { return startState; }

 private:
  Ember::Ref<Ember::AudioSource> source_;
  std::optional<float> origin_;
};

class TweenAudioPitch : public TweenAudioValue {
  EMBER_COMPONENT(TweenAudioPitch)
 public:
  static void Fields(Ember::FieldList<TweenAudioPitch>& f);

 protected:
  float& Property(Ember::AudioSource& source) const override;
};

class TweenAudioVolume : public TweenAudioValue {
  EMBER_COMPONENT(TweenAudioVolume)
 public:
  static void Fields(Ember::FieldList<TweenAudioVolume>& f);

 protected:
  float& Property(Ember::AudioSource& source) const override;
};

}  // namespace Vesmark
