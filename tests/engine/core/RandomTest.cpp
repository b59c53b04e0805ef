#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"

namespace Ember {
namespace {

std::vector<std::uint32_t> Draw(Random& random, int count) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(random.NextU32());
  return out;
}

// A state whose next NextU32() is 0xFFFFFFFF. The output is bits 27..58 of (s >> 18) ^ s,
// rotated by the top five bits; setting those bits from the top down so each comes out 1 gives
// all ones whatever the rotation.
std::uint64_t StateDrawingAllOnes() {
  std::uint64_t s = 0;
  for (int bit = 58; bit >= 27; --bit) {
    const std::uint64_t partner = bit + 18 < 64 ? (s >> (bit + 18)) & 1 : 0;
    if (partner == 0) s |= std::uint64_t{1} << bit;
  }
  return s;
}

TEST(RandomSequence, SameSeedSameSequenceAndReseedRestarts) {
  Random a(1234);
  Random b(1234);
  const auto first = Draw(a, 100);
  EXPECT_EQ(first, Draw(b, 100));
  EXPECT_NE(first, Draw(a, 100));
  a.Seed(1234);
  EXPECT_EQ(first, Draw(a, 100));
  Random other(1235);
  EXPECT_NE(first, Draw(other, 100));
}

TEST(RandomSequence, SetStateResumesExactlyWhereStateWasTaken) {
  Random random(99);
  Draw(random, 17);
  const std::uint64_t saved = random.State();
  const auto expected = Draw(random, 50);
  Random resumed(0);
  resumed.SetState(saved);
  EXPECT_EQ(Draw(resumed, 50), expected);
}

// Pinned so a change of generator, seeding or mapping shows up here before it silently changes
// every seeded run. Values come from an independent model of PCG32 (checked against the
// generator's published reference output) seeded through splitmix64.
TEST(RandomSequence, FirstValuesArePinned) {
  Random zero(0);
  EXPECT_EQ(zero.State(), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(Draw(zero, 6),
            (std::vector<std::uint32_t>{0x412162a4, 0x109e014a, 0x3dfa6d1d, 0x521a81b8, 0x7935900d, 0x30715e95}));
  Random r(42);
  EXPECT_EQ(Draw(r, 6),
            (std::vector<std::uint32_t>{0xc754f975, 0x69702243, 0xee7b157f, 0x2c4fdd99, 0x860640d5, 0x51be52bc}));
  r.Seed(42);
  std::vector<int> ints;
  for (int i = 0; i < 8; ++i) ints.push_back(r.Range(0, 10));
  EXPECT_EQ(ints, (std::vector<int>{7, 4, 9, 1, 5, 3, 6, 2}));
  r.Seed(42);
  EXPECT_EQ(r.Value(), 0x1.8ea9f4p-1f);  // 0.77864039
  EXPECT_EQ(r.Range(-2.5f, 7.0f), 1.4127392768859863f);
  r.Seed(42);
  // The first candidate (0.557, -0.176, 0.863) lies outside the sphere and is rejected.
  const auto sphere = r.InsideUnitSphere();
  EXPECT_EQ(sphere[0], -0x1.4ec08cp-1f);
  EXPECT_EQ(sphere[1], 0x1.81904p-5f);
  EXPECT_EQ(sphere[2], -0x1.720d6cp-2f);
  r.Seed(42);
  const auto circle = r.InsideUnitCircle();
  EXPECT_EQ(circle[0], 0x1.1d53e8p-1f);
  EXPECT_EQ(circle[1], -0x1.68fdd8p-3f);
}

TEST(RandomIntRange, DrawsLowerBoundButNeverUpperBound) {
  struct Case {
    int min;
    int maxExclusive;
  };
  const Case cases[] = {{.min = 0, .maxExclusive = 2},
                        {.min = -3, .maxExclusive = 3},
                        {.min = 5, .maxExclusive = 6},
                        {.min = INT_MIN, .maxExclusive = INT_MIN + 3},
                        {.min = INT_MAX - 3, .maxExclusive = INT_MAX},
                        {.min = -1, .maxExclusive = 0}};
  Random random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.maxExclusive << ")");
    bool sawMin = false;
    bool sawTop = false;
    for (int i = 0; i < 10000; ++i) {
      const int v = random.Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.maxExclusive);
      sawMin |= v == c.min;
      sawTop |= v == c.maxExclusive - 1;
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawTop);
  }
}

TEST(RandomIntRange, EmptyRangeReturnsMinWithoutDrawing) {
  Random random(3);
  const std::uint64_t before = random.State();
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, -10), 5);
  EXPECT_EQ(random.State(), before);
}

// A span of 3 * 2^30 does not divide 2^32, so a third of the results have two 32-bit draws
// mapping to them and the rest one. Reducing by modulo doubles the first third of the range;
// scaling without rejecting doubles every result that is a multiple of 3. Either way those get
// half of all draws instead of a third.
TEST(RandomIntRange, StaysUnbiasedForSpansThatDoNotDivideTwoToThe32) {
  const int min = INT_MIN;
  const int maxExclusive = static_cast<int>(static_cast<std::int64_t>(INT_MIN) + 3 * (std::int64_t{1} << 30));
  const std::int64_t thirdEnd = static_cast<std::int64_t>(INT_MIN) + (std::int64_t{1} << 30);
  Random random(11);
  int inFirstThird = 0;
  int multiplesOfThree = 0;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) {
    const int v = random.Range(min, maxExclusive);
    ASSERT_LT(v, maxExclusive);
    if (v < thirdEnd) ++inFirstThird;
    if ((static_cast<std::int64_t>(v) - min) % 3 == 0) ++multiplesOfThree;
  }
  EXPECT_NEAR(inFirstThird / static_cast<double>(draws), 1.0 / 3.0, 0.02);
  EXPECT_NEAR(multiplesOfThree / static_cast<double>(draws), 1.0 / 3.0, 0.02);
}

TEST(RandomFloatRange, ReachesBothEndsExactly) {
  const std::uint64_t allOnes = StateDrawingAllOnes();
  Random random(0);
  random.SetState(allOnes);
  ASSERT_EQ(random.NextU32(), 0xFFFFFFFFu);
  random.SetState(0);
  ASSERT_EQ(random.NextU32(), 0u);

  random.SetState(0);
  EXPECT_EQ(random.Value(), 0.0f);
  random.SetState(allOnes);
  EXPECT_EQ(random.Value(), 1.0f);

  struct Case {
    float min;
    float max;
  };
  // In floats -0.3 + (1.1 - -0.3) * 1 rounds to just above 1.1: the plain formula misses the end.
  const Case cases[] = {{.min = -0.3f, .max = 1.1f}, {.min = 0.1f, .max = 0.7f},  {.min = -5.0f, .max = 5.0f},
                        {.min = 3.0f, .max = 3.0f},  {.min = 2.0f, .max = -2.0f}, {.min = -3.4e38f, .max = 3.4e38f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
    random.SetState(0);
    EXPECT_EQ(random.Range(c.min, c.max), c.min);
    random.SetState(allOnes);
    EXPECT_EQ(random.Range(c.min, c.max), c.max);
  }
}

TEST(RandomFloatRange, StaysInsideBoundsIncludingReversedOnes) {
  Random random(5);
  for (int i = 0; i < 100000; ++i) {
    const float v = random.Range(0.1f, 0.7f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.7f);
    const float r = random.Range(1.0f, -1.0f);
    ASSERT_GE(r, -1.0f);
    ASSERT_LE(r, 1.0f);
  }
}

TEST(RandomInsideUnitShapes, StayInsideAndFillTheShape) {
  Random random(21);
  double sum[3] = {0, 0, 0};
  int nearSurface = 0;
  int nearCentre = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    const auto p = random.InsideUnitSphere();
    const float lengthSquared = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    ASSERT_LE(lengthSquared, 1.0f);
    for (int axis = 0; axis < 3; ++axis) sum[axis] += p[axis];
    nearSurface += lengthSquared > 0.81f;  // shell beyond radius 0.9: 27% of the volume
    nearCentre += lengthSquared < 0.25f;   // ball of radius 0.5: 12.5% of the volume
  }
  for (double s : sum) EXPECT_NEAR(s / draws, 0.0, 0.02);
  EXPECT_NEAR(nearSurface / static_cast<double>(draws), 0.271, 0.02);
  EXPECT_NEAR(nearCentre / static_cast<double>(draws), 0.125, 0.02);

  int outerRing = 0;
  for (int i = 0; i < draws; ++i) {
    const auto p = random.InsideUnitCircle();
    const float lengthSquared = p[0] * p[0] + p[1] * p[1];
    ASSERT_LE(lengthSquared, 1.0f);
    outerRing += lengthSquared > 0.25f;  // outside radius 0.5: 75% of the area
  }
  EXPECT_NEAR(outerRing / static_cast<double>(draws), 0.75, 0.02);
}

}  // namespace
}  // namespace Ember
