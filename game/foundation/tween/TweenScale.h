#pragma once
// Scales its object between two factors of the local scale first read; an axis switched off
// keeps its current value. After each write a horizontal layout on the parent is rebuilt at
// once, so a row of popping icons stays in line. Guarded; animates on inactive objects too; its
// start state is applied as soon as the component is created.
#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "game/foundation/tween/Tweenable.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Vesmark {

class TweenScale : public TwoStateTween<Ember::Vec3, Tweenable> {
  EMBER_COMPONENT(TweenScale)
 public:
  static void Fields(Ember::FieldList<TweenScale>& f);

  TweenScale();

  bool x = true;
  bool y = true;
  bool z = true;
  bool startState = false;

 protected:
  void Write(const Ember::Vec3& v) override;
  std::optional<bool> InitialState() const override { return startState; }

 private:
  std::optional<Ember::Vec3> origin_;
};

}  // namespace Vesmark
