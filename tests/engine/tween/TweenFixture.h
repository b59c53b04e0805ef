#pragma once
// An engine with its tween manager and a float to animate.
#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/EngineFixture.h"

namespace Ember::Testing {

class TweenFixture : public EngineFixture {
 protected:
  TweenManager& tweens = engine.GetModule<TweenManager>();
  float x = 0;
  int writes = 0;

  // x from where it is to `to`, linear, counting the setter's calls.
  Tween MoveX(float to, float duration) {
    return Tween::To([this] { return x; },
                     [this](float v) {
                       x = v;
                       ++writes;
                     },
                     to, duration)
        .SetEase(Ease::Linear);
  }
  // A float of its own, for tests that need several values.
  static Tween MoveValue(float& value, float to, float duration) {
    return Tween::To([&value] { return value; }, [&value](float v) { value = v; }, to, duration).SetEase(Ease::Linear);
  }
};

}  // namespace Ember::Testing
