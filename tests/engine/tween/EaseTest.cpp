#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace Ember {
namespace {

TEST(EaseCurves, StartAtZeroAndEndAtOne) {
  for (int n = 0; n < kEaseCount; ++n) {
    Ease e = static_cast<Ease>(n);
    EXPECT_NEAR(EvaluateEase(e, 0), 0, 1e-6) << EaseName(e);
    EXPECT_NEAR(EvaluateEase(e, 1), 1, 1e-6) << EaseName(e);
  }
}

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
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1 - std::cos(kPi / 4)},
      {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.6f, 0.2f},
      {Ease::OutCirc, 0.4f, 0.8f},
      {Ease::InOutCirc, 0.25f, 0.0669873f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::OutBounce, 0.2f, 0.3025f},
  };
  for (const Point& p : points)
    EXPECT_NEAR(EvaluateEase(p.ease, p.t), p.expected, 2e-6) << EaseName(p.ease) << " at " << p.t;
}

TEST(EaseCurves, UnsetEvaluatesAsTheDefaultEase) {
  for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_FLOAT_EQ(EvaluateEase(Ease::Unset, t), EvaluateEase(kDefaultEase, t));
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// Every family: Out is In played backwards and upside down, and InOut passes the middle at a half.
TEST(EaseCurves, OutMirrorsInAndInOutCrossesTheMiddle) {
  for (int in = static_cast<int>(Ease::InSine); in <= static_cast<int>(Ease::InBounce); in += 3) {
    Ease eIn = static_cast<Ease>(in);
    Ease eOut = static_cast<Ease>(in + 1);
    Ease eInOut = static_cast<Ease>(in + 2);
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
  EXPECT_LT(EvaluateEase(Ease::InBack, 0.3f, big), EvaluateEase(Ease::InBack, 0.3f));

  EaseParams tall;
  tall.amplitude = 2;
  EaseParams slow;
  slow.period = 0.6f;
  float peakDefault = 0;
  float peakTall = 0;
  int crossingsDefault = 0;
  int crossingsSlow = 0;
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
  EXPECT_GT(peakTall, peakDefault + 0.2f);
  EXPECT_LT(crossingsSlow, crossingsDefault);
  EXPECT_NEAR(EvaluateEase(Ease::OutElastic, 1, tall), 1, 1e-6);
}

TEST(EaseNumbers, FollowTheContentTable) {
  struct Row {
    int number;
    Ease ease;
    const char* name;
  };
  const Row rows[] = {{0, Ease::Unset, "Unset"},
                      {1, Ease::Linear, "Linear"},
                      {2, Ease::InSine, "InSine"},
                      {4, Ease::InOutSine, "InOutSine"},
                      {5, Ease::InQuad, "InQuad"},
                      {10, Ease::InOutCubic, "InOutCubic"},
                      {17, Ease::InExpo, "InExpo"},
                      {22, Ease::InOutCirc, "InOutCirc"},
                      {23, Ease::InElastic, "InElastic"},
                      {26, Ease::InBack, "InBack"},
                      {28, Ease::InOutBack, "InOutBack"},
                      {29, Ease::InBounce, "InBounce"},
                      {31, Ease::InOutBounce, "InOutBounce"}};
  for (const Row& r : rows) {
    ASSERT_TRUE(EaseFromNumber(r.number).has_value()) << r.number;
    EXPECT_EQ(*EaseFromNumber(r.number), r.ease) << r.number;
    EXPECT_STREQ(EaseName(r.ease), r.name);
  }
  EXPECT_FALSE(EaseFromNumber(32).has_value());
  EXPECT_FALSE(EaseFromNumber(-1).has_value());
  EXPECT_STREQ(EaseName(static_cast<Ease>(99)), "Unknown");
}

}  // namespace
}  // namespace Ember
