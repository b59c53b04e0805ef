/*
 * Passes the two-state tween's value to a particle system as its emission multiplier. Write finds
 * the system when it holds none and skips the value if the object has none.
 */
#include "game/foundation/tween/TweenParticleEmission.h"

#include "engine/render/ParticleSystem.h"
#include "game/foundation/tween/TweenFields.h"

namespace Vesmark {

void TweenParticleEmission::Fields(Ember::FieldList<TweenParticleEmission>& f) {
  AddTweenFields(f);
  f.Add("startState", &TweenParticleEmission::startState);
  AddActivationFields(f);
  f.Add("ignoreTimeScale", &TweenParticleEmission::ignoreTimeScale);
}

TweenParticleEmission::TweenParticleEmission()
    : TwoStateTween({.guard = true,
                     .start = TweenRules::Start::FirstFrame,
                     .in = TweenRules::InCompletion::ListThenTrigger,
                     .out = TweenRules::OutCompletion::DestroyDeactivateThenList}) {
  valueIn = 1;
  valueOut = 0;
  timeIn = 1;
  timeOut = 1;
}

// The value is already a factor, so no original rate is recorded: the defaults give 1 for In and 0
// for Out.
void TweenParticleEmission::Write(const float& v) {
  if (!particles_) particles_ = GetGameObject().GetComponent<Ember::ParticleSystem>();
  if (auto* p = particles_.Get()) p->SetEmissionMultiplier(v);
}

}  // namespace Vesmark
