/*
 * Checks the easing curves as plain functions of time, with no tween or engine running. Most tests
 * call EvaluateEase and compare the result with fixed points, with another curve, or with the same
 * curve under different EaseParams. The last test covers the other side of the enum: the mapping
 * from content numbers to eases and from eases to names. Several loops build eases by casting
 * integers, so the tests depend on the numeric order of the enum as well as on the formulas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace Ember {
namespace {

// The loop begins at 0, the number of Unset, so the fallback curve has to meet the same end points
// as the named ones.
TEST(EaseCurves, StartAtZeroAndEndAtOne) {
  for (int n = 0; n < kEaseCount; ++n) {
    Ease e = static_cast<Ease>(n);
    EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-6) << EaseName(e);
    EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-6) << EaseName(e);
  }
}

// Unclamped, InQuad would square -0.5 into 0.25, and OutBack would climb to about 1.76 at 1.5.
// Each must hold its end value instead.
TEST(EaseCurves, ClampTimeOutsideZeroToOne) {
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InQuad, -0.5f), 0);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutBack, 1.5f), 1);
}

struct Point {
  Ease ease;
  float t;
  float expected;
};

TEST(EaseCurves, MatchTheirFormulasAtKnownPoints) {
  const Point points[] = {
      {.ease = Ease::Linear, .t = 0.3f, .expected = 0.3f},
      {.ease = Ease::InSine, .t = 0.5f, .expected = 1 - std::cos(kPi / 4)},
      {.ease = Ease::OutSine, .t = 0.5f, .expected = std::sin(kPi / 4)},
      {.ease = Ease::InOutSine, .t = 0.25f, .expected = 0.14644661f},
      {.ease = Ease::InQuad, .t = 0.5f, .expected = 0.25f},
      {.ease = Ease::OutQuad, .t = 0.5f, .expected = 0.75f},
      {.ease = Ease::InOutQuad, .t = 0.25f, .expected = 0.125f},
      {.ease = Ease::InOutQuad, .t = 0.75f, .expected = 0.875f},
      {.ease = Ease::InCubic, .t = 0.5f, .expected = 0.125f},
      {.ease = Ease::OutCubic, .t = 0.5f, .expected = 0.875f},
      {.ease = Ease::InOutCubic, .t = 0.25f, .expected = 0.0625f},
      {.ease = Ease::InQuart, .t = 0.5f, .expected = 0.0625f},
      {.ease = Ease::OutQuart, .t = 0.5f, .expected = 0.9375f},
      {.ease = Ease::InOutQuart, .t = 0.25f, .expected = 0.03125f},
      {.ease = Ease::InQuint, .t = 0.5f, .expected = 0.03125f},
      {.ease = Ease::OutQuint, .t = 0.5f, .expected = 0.96875f},
      {.ease = Ease::InOutQuint, .t = 0.25f, .expected = 0.015625f},
      {.ease = Ease::InExpo, .t = 0.5f, .expected = 0.03125f},
      {.ease = Ease::OutExpo, .t = 0.5f, .expected = 0.96875f},
      {.ease = Ease::InOutExpo, .t = 0.25f, .expected = 0.015625f},
      {.ease = Ease::InCirc, .t = 0.6f, .expected = 0.2f},
      {.ease = Ease::OutCirc, .t = 0.4f, .expected = 0.8f},
      {.ease = Ease::InOutCirc, .t = 0.25f, .expected = 0.0669873f},
      {.ease = Ease::InBack, .t = 0.5f, .expected = -0.0876975f},
      {.ease = Ease::OutBack, .t = 0.5f, .expected = 1.0876975f},
      {.ease = Ease::InOutBack, .t = 0.25f, .expected = -0.0996818f},
      {.ease = Ease::InElastic, .t = 0.5f, .expected = -0.015625f},
      {.ease = Ease::OutElastic, .t = 0.5f, .expected = 1.015625f},
      {.ease = Ease::InOutElastic, .t = 0.25f, .expected = 0.0119694f},
      {.ease = Ease::OutBounce, .t = 0.5f, .expected = 0.765625f},
      {.ease = Ease::InBounce, .t = 0.5f, .expected = 0.234375f},
      {.ease = Ease::InOutBounce, .t = 0.25f, .expected = 0.1171875f},
      {.ease = Ease::OutBounce, .t = 0.2f, .expected = 0.3025f},
  };
  // The tolerance is tight enough that a slightly different overshoot or period constant fails,
  // while float rounding still passes.
  for (const Point& p : points)
    EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 2e-6) << EaseName(p.ease) << " at " << p.t;
}

// Pins the default itself too, because changing it would alter the motion of every ease left
// Unset.
TEST(EaseCurves, UnsetEvaluatesAsTheDefaultEase) {
  for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_FLOAT_EQ(EvaluateEase(Ease::Unset, t), EvaluateEase(kDefaultEase, t));
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// Every family: Out is In played backwards and upside down, and InOut passes the middle at a half.
TEST(EaseCurves, OutMirrorsInAndInOutCrossesTheMiddle) {
  // Steps through the enum three at a time, which works only while each family is stored as In,
  // Out, InOut in a row. Linear and Unset come before InSine and belong to no family.
  for (int in = static_cast<int>(Ease::InSine); in <= static_cast<int>(Ease::InBounce); in += 3) {
    Ease eIn = static_cast<Ease>(in);
    Ease eOut = static_cast<Ease>(in + 1);
    Ease eInOut = static_cast<Ease>(in + 2);
    // For the quadratic family at 0.3: Out gives 1 - 0.7 * 0.7 = 0.51, and 1 - In(0.7) = 1 - 0.49
    // gives the same.
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.95f})
      EXPECT_NEAR(EvaluateEase(eOut, t), 1 - EvaluateEase(eIn, 1 - t), 2e-5f) << EaseName(eOut) << " at " << t;
    EXPECT_NEAR(EvaluateEase(eInOut, 0.5f), 0.5f, 1e-5f) << EaseName(eInOut);
  }
}

TEST(EaseCurves, BackAndElasticTakeTheirShapeParameters) {
  EaseParams noOvershoot;
  noOvershoot.overshoot = 0;
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InBack, 0.5f, noOvershoot), 0.125f);  // plain cubic
  EaseParams big;
  big.overshoot = 3;
  // More overshoot pulls back further below zero. At 0.3 the default gives about -0.08, and an
  // overshoot of 3 gives 0.09 * (4 * 0.3 - 3) = -0.162.
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, big), EvaluateEase(Ease::InBack, 0.3f));

  EaseParams tall;
  tall.amplitude = 2;
  EaseParams slow;
  slow.period = 0.6f;
  float peakDefault = 0;
  float peakTall = 0;
  int crossingsDefault = 0;
  int crossingsSlow = 0;
  // OutElastic swings around its end value of 1, so each change of this answer between
  // neighbouring samples is one crossing. A longer period means fewer crossings in the same time.
  auto above = [](float v) { return v > 1; };
  for (int i = 1; i < 1000; ++i) {
    float t = static_cast<float>(i) / 1000;
    float prev = static_cast<float>(i - 1) / 1000;
    peakDefault = std::max(peakDefault, EvaluateEase(Ease::OutElastic, t));
    peakTall = std::max(peakTall, EvaluateEase(Ease::OutElastic, t, tall));
    crossingsDefault += above(EvaluateEase(Ease::OutElastic, prev)) != above(EvaluateEase(Ease::OutElastic, t));
    crossingsSlow +=
        above(EvaluateEase(Ease::OutElastic, prev, slow)) != above(EvaluateEase(Ease::OutElastic, t, slow));
  }
  // Amplitude must raise the peak clearly, not by rounding, yet the curve still has to land on 1
  // at the end.
  EXPECT_GT(peakTall, peakDefault + 0.2f);
  EXPECT_LT(crossingsSlow, crossingsDefault);
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 1, tall), 1, 1e-6);
}

// Content stores eases as these numbers, so they can't be renumbered without changing the meaning
// of existing data. The rows sample the start or end of most families; note that Elastic (23)
// comes before Back (26).
TEST(EaseNumbers, FollowTheContentTable) {
  struct Row {
    int number;
    Ease ease;
    const char* name;
  };
  const Row rows[] = {{.number = 0, .ease = Ease::Unset, .name = "Unset"},
                      {.number = 1, .ease = Ease::Linear, .name = "Linear"},
                      {.number = 2, .ease = Ease::InSine, .name = "InSine"},
                      {.number = 4, .ease = Ease::InOutSine, .name = "InOutSine"},
                      {.number = 5, .ease = Ease::InQuad, .name = "InQuad"},
                      {.number = 10, .ease = Ease::InOutCubic, .name = "InOutCubic"},
                      {.number = 17, .ease = Ease::InExpo, .name = "InExpo"},
                      {.number = 22, .ease = Ease::InOutCirc, .name = "InOutCirc"},
                      {.number = 23, .ease = Ease::InElastic, .name = "InElastic"},
                      {.number = 26, .ease = Ease::InBack, .name = "InBack"},
                      {.number = 28, .ease = Ease::InOutBack, .name = "InOutBack"},
                      {.number = 29, .ease = Ease::InBounce, .name = "InBounce"},
                      {.number = 31, .ease = Ease::InOutBounce, .name = "InOutBounce"}};
  for (const Row& r : rows) {
    // ASSERT rather than EXPECT: the next line dereferences the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(EaseFromNumber(r.number).has_value()) << r.number;
    EXPECT_EQ(*EaseFromNumber(r.number), r.ease) << r.number;
    EXPECT_STREQ(EaseName(r.ease), r.name);
  }
  // 31 is the last valid number, so 32 and -1 are the nearest values outside the range on either
  // side.
  EXPECT_FALSE(EaseFromNumber(32).has_value());
  EXPECT_FALSE(EaseFromNumber(-1).has_value());
  EXPECT_STREQ(EaseName(static_cast<Ease>(99)), "Unknown");
}

}  // namespace
}  // namespace Ember
