#pragma once
// Animates the intensity of its object's light. Guarded; animates on inactive objects too; its
// start state is applied before the first frame whatever was written before.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Ember {
class Light;
}

namespace Vesmark {

class TweenIntensity : public TwoStateTween<float, Ember::Component> {
  EMBER_COMPONENT(TweenIntensity)
 public:
  static void Fields(Ember::FieldList<TweenIntensity>& f);

  TweenIntensity();
  using TwoStateTween::Switch;

  bool multiplier = false;  // the written intensity is the value times the light's first read one
  bool startState = true;

  void SetValueIn(float v);
  void SetValueOut(float v);

 protected:
  void Write(const float& v) override;
  std::optional<bool> InitialState() const override { return startState; }

 private:
  Ember::Ref<Ember::Light> light_;
  std::optional<float> origin_;
};

}  // namespace Vesmark
