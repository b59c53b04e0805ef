#pragma once
// Moves its object between two offsets from where it was when created: the anchored position
// (x and y) of a rectangle transform, otherwise the local or world position. An axis switched off
// keeps its current value. Guarded; activeWhenIn acts on every change; animates on inactive
// objects too.
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "game/foundation/tween/Tweenable.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Vesmark {

class TweenPosition : public TwoStateTween<Ember::Vec3, Tweenable> {
  EMBER_COMPONENT(TweenPosition)
 public:
  static void Fields(Ember::FieldList<TweenPosition>& f);

  TweenPosition();

  bool x = true;
  bool y = true;
  bool z = true;
  bool local = true;
  StartStateType startState = StartStateType::None;
  Ember::Vec3 originValue;  // the position when created

  void Awake() override;

 protected:
  void Write(const Ember::Vec3& v) override;
  std::optional<bool> InitialState() const override { return Requested(startState); }

 private:
  Ember::Vec3 Read() const;
};

}  // namespace Vesmark
