#pragma once
// Animates the weight of its object's post-processing volume, relative to (relative adds,
// multiplier multiplies; relative wins) the weight first read. Guarded; no delays; activeWhenIn
// acts on every change; animates on inactive objects too.
#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/object/Ref.h"
#include "game/foundation/device/PostProcessVolume.h"
#include "game/foundation/tween/Tweenable.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Vesmark {

class TweenVolumeWeight : public TwoStateTween<float, Tweenable> {
  EMBER_COMPONENT(TweenVolumeWeight)
 public:
  static void Fields(Ember::FieldList<TweenVolumeWeight>& f);

  TweenVolumeWeight();

  bool relative = false;
  bool multiplier = false;
  StartStateType startState = StartStateType::None;

 protected:
  void Write(const float& v) override;
  std::optional<bool> InitialState() const override { return Requested(startState); }

 private:
  Ember::Ref<PostProcessVolume> volume_;
  std::optional<float> origin_;
};

}  // namespace Vesmark
