#pragma once
// Component-wise closeness of vectors, for the tests of everything that moves things.
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace Ember::Testing {

inline void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace Ember::Testing
