#pragma once
// Colours the first of its object's label or image between two colours; with ignoreAlpha the
// target keeps its own alpha. Otherwise it follows the alpha tween's rules.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/object/Ref.h"
#include "game/foundation/tween/Tweenable.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Ember {
class Graphic;
}

namespace Vesmark {

class TweenColor : public TwoStateTween<Ember::Color, Tweenable> {
  EMBER_COMPONENT(TweenColor)
 public:
  static void Fields(Ember::FieldList<TweenColor>& f);

  TweenColor();
  using TwoStateTween::Switch;

  bool ignoreAlpha = false;
  StartStateType startState = StartStateType::None;

  // Replace a state's colour and show it at once; the state stays as it is.
  void SetValueIn(Ember::Color c);
  void SetValueOut(Ember::Color c);

 protected:
  void Write(const Ember::Color& v) override;
  std::optional<bool> InitialState() const override { return Requested(startState); }

 private:
  Ember::Ref<Ember::Graphic> target_;  // the label, else the image
};

}  // namespace Vesmark
