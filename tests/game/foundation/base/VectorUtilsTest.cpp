/*
 * Checks the vector helpers for ellipse limits, angles, lengths, range fractions and random draws,
 * and the quadratic Bezier curve. Geometry is compared with a small tolerance, while random draws
 * are compared exactly with a second generator that has the same seed. The setters change their
 * argument in place, so within a test each step starts from the result of the one before.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "engine/runtime/Engine.h"
#include "game/foundation/base/Bezier.h"
#include "game/foundation/base/VectorUtils.h"

namespace Vesmark {
namespace {

using Ember::Vec2;
using Ember::Vec3;

// The tolerance is absolute and applies to each coordinate, which suits the small values used
// here.
void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

TEST(VectorUtilsEllipsePoint, MovesOnlyTheLongerAxisOntoTheEllipse) {
  struct Case {
    Vec2 point;
    float hor, ver;
    Vec2 expected;
  };
  // The limit for the longer axis is its radius times sqrt(1 - (other / otherRadius)^2). For the
  // first row that is 3 * sqrt(1 - 0) = 3, so x drops from 5 to 3. For the point (5, 2) the root
  // would be taken of 1 - 4 = -3, so the point is left alone.
  const Case cases[] = {
      {.point = {5, 0}, .hor = 3, .ver = 1, .expected = {3, 0}},
      {.point = {-5, 0}, .hor = 3, .ver = 1, .expected = {-3, 0}},
      {.point = {0, 5}, .hor = 1, .ver = 3, .expected = {0, 3}},
      {.point = {0, -5}, .hor = 1, .ver = 3, .expected = {0, -3}},
      {.point = {2, 2}, .hor = 2, .ver = 2, .expected = {2, 2}},  // equal radii: unchanged
      {.point = {1, 0}, .hor = 3, .ver = 1, .expected = {1, 0}},  // inside: unchanged
      // On the half height the limit is 3 * sqrt(3/4); only x moves, keeping its sign.
      {.point = {-3, 0.5f}, .hor = 3, .ver = 1, .expected = {-3 * std::sqrt(0.75f), 0.5f}},
      {.point = {0.5f, 2.9f}, .hor = 1, .ver = 3, .expected = {0.5f, 3 * std::sqrt(0.75f)}},
      // The other coordinate outside its own radius: no real limit, unchanged.
      {.point = {5, 2}, .hor = 3, .ver = 1, .expected = {5, 2}},
      {.point = {2, 5}, .hor = 1, .ver = 3, .expected = {2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.point.x << ", " << c.point.y << ") radii " << c.hor << ", " << c.ver);
    ExpectNear(VectorUtils::GetEllipsePoint(c.point, c.hor, c.ver), c.expected);
  }
}

TEST(VectorUtilsAngles, ReadAndSetTheDirection) {
  EXPECT_NEAR(VectorUtils::GetRad({0, 2}), Ember::kPi / 2, 1e-6f);
  EXPECT_NEAR(VectorUtils::GetDeg({-1, 0}), 180.0f, 1e-4f);
  // Angles below the +x axis are negative, so this reads -45 and not 315.
  EXPECT_NEAR(VectorUtils::GetDeg({1, -1}), -45.0f, 1e-4f);

  Vec2 v{3, 4};
  VectorUtils::SetDeg(v, 90);
  ExpectNear(v, {0, 5});  // length kept
  VectorUtils::SetRad(v, Ember::kPi);
  ExpectNear(v, {-5, 0});
  // Replaces both the direction and the length, so nothing of the earlier (-5, 0) remains.
  VectorUtils::SetRadMag(v, Ember::kPi / 2, 2);
  ExpectNear(v, {0, 2});
}

TEST(VectorUtilsMagnitude, ClampOnlyShortensAndSetKeepsTheDirection) {
  Vec2 v{3, 4};
  VectorUtils::ClampMag(v, 10);
  ExpectNear(v, {3, 4});
  // The length goes from 5 to 2, a factor of 0.4, which turns (3, 4) into (1.2, 1.6).
  VectorUtils::ClampMag(v, 2);
  ExpectNear(v, {1.2f, 1.6f});
  VectorUtils::SetMag(v, 10);
  ExpectNear(v, {6, 8});
  // A zero vector has no direction, and dividing by its length would give NaN. Both calls must
  // leave it at zero.
  Vec2 zero{};
  VectorUtils::SetMag(zero, 5);
  VectorUtils::ClampMag(zero, 5);
  ExpectNear(zero, {0, 0});
}

TEST(VectorUtilsPercent, MapsBetweenRangeAndFraction) {
  EXPECT_FLOAT_EQ(VectorUtils::PercentOf({10, 20}, 15), 0.5f);
  // (25 - 10) / 10 = 1.5: a value outside the range is not clamped.
  EXPECT_FLOAT_EQ(VectorUtils::PercentOf({10, 20}, 25), 1.5f);
  EXPECT_FLOAT_EQ(VectorUtils::PercentBy({10, 20}, 0.25f), 12.5f);
  // A reversed range runs downwards: 20 + 0.25 * (10 - 20) = 17.5.
  EXPECT_FLOAT_EQ(VectorUtils::PercentBy({20, 10}, 0.25f), 17.5f);
}

TEST(VectorUtilsRandom, FractionDrawsFromTheEnginesSourceBetweenBothEnds) {
  Ember::Engine engine{Ember::EngineOptions{.seed = 42}};
  // Stays in step with the engine's generator only while each helper call makes exactly one draw.
  // An extra draw would shift all later values and fail the exact comparison.
  Ember::Random same(42);
  for (int i = 0; i < 100; ++i) {
    float drawn = VectorUtils::Random(Vec2{2, 5});
    EXPECT_EQ(drawn, same.Range(2.0f, 5.0f));
    EXPECT_GE(drawn, 2.0f);
    EXPECT_LE(drawn, 5.0f);
  }
}

TEST(VectorUtilsRandom, IntegerIncludesBothEnds) {
  Ember::Random random(7);
  struct Case {
    Vec2Int range;
    std::set<int> values;
  };
  // The rows at INT_MAX and INT_MIN guard the arithmetic at the ends of int, where adding one to
  // the upper end to include it would overflow.
  const Case cases[] = {
      {.range = {1, 3}, .values = {1, 2, 3}},
      {.range = {5, 5}, .values = {5}},
      {.range = {3, 1}, .values = {1, 2, 3}},  // either order
      {.range = {-2, -1}, .values = {-2, -1}},
      {.range = {INT_MAX - 1, INT_MAX}, .values = {INT_MAX - 1, INT_MAX}},
      {.range = {INT_MIN, INT_MIN + 1}, .values = {INT_MIN, INT_MIN + 1}},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    // With at most three values per range, 400 draws make it practically certain that each one
    // turns up, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 400; ++i) seen.insert(VectorUtils::Random(c.range, random));
    EXPECT_EQ(seen, c.values) << c.range.x << ".." << c.range.y;
  }
}

TEST(VectorUtilsRandom, IntegerWithoutAnEngineSourceUsesTheEngines) {
  Ember::Engine engine{Ember::EngineOptions{.seed = 9}};
  Ember::Random same(9);
  // The integer Range leaves out its upper end, so 0 to 11 there matches 0 to 10 with both ends
  // included here.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(VectorUtils::Random(Vec2Int{0, 10}), same.Range(0, 11));
}

TEST(BezierQuad, PassesItsEndsAndExtrapolatesOutsideZeroToOne) {
  const Vec3 p0{0, 0, 0}, p1{1, 2, 0}, p2{2, 0, 4};
  struct Case {
    float t;
    Vec3 expected;
  };
  // The weights are (1 - t)^2, 2t(1 - t) and t^2. For t = 2 they are 1, -4 and 4, so y is -4 * 2 =
  // -8 and z is 4 * 4 = 16.
  const Case cases[] = {
      {.t = 0, .expected = p0},           {.t = 1, .expected = p2},
      {.t = 0.5f, .expected = {1, 1, 1}},  // 0.25 p0 + 0.5 p1 + 0.25 p2
      {.t = 2, .expected = {4, -8, 16}},   // p0 - 4 p1 + 4 p2
      {.t = -1, .expected = {-2, -8, 4}},  // 4 p0 - 4 p1 + p2
  };
  for (const Case& c : cases) {
    Vec3 q = Bezier::Quad(p0, p1, p2, c.t);
    EXPECT_NEAR(q.x, c.expected.x, 1e-5f) << c.t;
    EXPECT_NEAR(q.y, c.expected.y, 1e-5f) << c.t;
    EXPECT_NEAR(q.z, c.expected.z, 1e-5f) << c.t;
  }
  // Also requires that Quad can run at compile time and accepts Vec2. Exact equality works because
  // 0.25 and 0.5 have exact binary forms.
  static_assert(Bezier::Quad(Vec2{0, 0}, Vec2{1, 1}, Vec2{2, 0}, 0.5f) == Vec2{1, 0.5f});
}

}  // namespace
}  // namespace Vesmark
