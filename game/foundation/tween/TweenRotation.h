#pragma once
// Turns its object between two offsets, in degrees, from the local Euler angles first read; an
// axis switched off keeps its current angle. Guarded; animates on inactive objects too; its
// completions only raise their lists; durations may come from externalTimeIn / externalTimeOut.
#include <optional>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "game/foundation/tween/Tweenable.h"
#include "game/foundation/tween/TwoStateTween.h"

namespace Vesmark {

class TweenRotation : public TwoStateTween<Ember::Vec3, Tweenable> {
  EMBER_COMPONENT(TweenRotation)
 public:
  static void Fields(Ember::FieldList<TweenRotation>& f);

  TweenRotation();

  bool x = true;
  bool y = true;
  bool z = true;
  bool startState = true;

 protected:
  void Write(const Ember::Vec3& v) override;
  std::optional<bool> InitialState() const override { return startState; }

 private:
  std::optional<Ember::Vec3> origin_;
};

}  // namespace Vesmark
