#pragma once
// Animates the emission-rate multiplier of its object's particle system. Guarded; animates on
// inactive objects too; its start state is applied before the first frame.
#include "engine/content/ComponentRegistry.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Ember {
class ParticleSystem;
}

namespace Vesmark {

class TweenParticleEmission : public TwoStateTween<float, Ember::Component> {
  EMBER_COMPONENT(TweenParticleEmission)
 public:
  static void Fields(Ember::FieldList<TweenParticleEmission>& f);

  TweenParticleEmission();
  using TwoStateTween::Switch;

  bool startState = true;

 protected:
  void Write(const float& v) override;
  std::optional<bool> InitialState() const override { return startState; }

 private:
  Ember::Ref<Ember::ParticleSystem> particles_;
};

}  // namespace Vesmark
