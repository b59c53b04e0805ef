#pragma once
// Swaps the material of its object's mesh renderer, image and label (every one present) between
// two materials, by name. No animation, delays, events or activation: a State write with a new
// value swaps at once; writing the current state again changes nothing.
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "game/foundation/tween/Tweenable.h"

namespace Vesmark {

class TweenMaterial : public Tweenable {
  EMBER_COMPONENT(TweenMaterial)
 public:
  static void Fields(Ember::FieldList<TweenMaterial>& f);

  std::string valueIn;
  std::string valueOut;
  StartStateType startState = StartStateType::None;
  bool state = false;

  bool State() const override { return state; }
  void State(bool in) override;
  void In() override;
  void Out() override;
  void ForceIn() override;
  void ForceOut() override;
  void ForceSetState(bool in);
  void Switch();

  void Start() override;

 private:
  void Apply(const std::string& material);
};

}  // namespace Vesmark
