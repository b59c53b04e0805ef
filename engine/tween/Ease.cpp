/*
 * Turns normalised time into tween progress. EvaluateEase clamps the time once and then picks a
 * formula, so the helpers it calls can count on an input within 0..1. Power, elastic, back and
 * bounce curves have helpers of their own; sine, exponential and circular ones are written out in
 * the switch. EaseParams reaches only the elastic and back curves. Nothing here keeps state
 * between calls.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace Ember {

namespace {

constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

float Pow(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

// The power families share one shape: t^n in, mirrored out, joined at the middle.
float InPower(float t, int n) { return Pow(t, n); }
float OutPower(float t, int n) { return 1 - Pow(1 - t, n); }
// The first half is t^n scaled by 2^(n-1) so that it reaches 0.5 at the middle; the second is that
// arc turned round. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2
// = 0.875.
float InOutPower(float t, int n) { return t < 0.5f ? Pow(2, n - 1) * Pow(t, n) : 1 - Pow(-2 * t + 2, n) / 2; }

// Four parabolas of equal curvature, each shifted to its own low point, tested in order of time. t
// = 0.5 falls in the second, becomes about -0.0455 and gives 0.0156 + 0.75 = 0.7656; the last one
// reaches 1 at t = 1.
float OutBounce(float t) {
  constexpr float n1 = 7.5625f;
  constexpr float d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

// Elastic curves as a decaying sine: `a` is the peak, `p` the period in normalised time, and the
// phase `s` puts the curve through its ends exactly.
struct ElasticShape {
  float a;
  float p;
  float s;
};
ElasticShape Elastic(const EaseParams& params, float defaultPeriod) {
  float p = params.period > 0 ? params.period : defaultPeriod;
  float a = params.amplitude;
  float s;
  // An amplitude between 0 and 1 would put 1 / a outside the range asin accepts, so it is raised
  // to 1, where the phase is a quarter period.
  if (a < 1) {
    a = 1;
    s = p / 4;
  } else {
    s = p / kTwoPi * std::asin(1 / a);
  }
  return {a, p, s};
}

// At t = 0 the formula would still leave a trace of up to a / 1024, hence the early return.
float InElastic(float t, const EaseParams& params) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  auto [a, p, s] = Elastic(params, 0.3f);
  float u = t - 1;
  return -(a * std::pow(2.0f, 10 * u) * std::sin((u - s) * kTwoPi / p));
}
float OutElastic(float t, const EaseParams& params) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  auto [a, p, s] = Elastic(params, 0.3f);
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
}
// Both halves equal 0.5 at u = 0, because the phase makes the sine there -1 / a.
float InOutElastic(float t, const EaseParams& params) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  auto [a, p, s] = Elastic(params, 0.45f);
  float u = 2 * t - 1;
  if (u < 0) return -0.5f * a * std::pow(2.0f, 10 * u) * std::sin((u - s) * kTwoPi / p);
  return 0.5f * a * std::pow(2.0f, -10 * u) * std::sin((u - s) * kTwoPi / p) + 1;
}

float InBack(float t, float c1) { return (c1 + 1) * t * t * t - c1 * t * t; }
float OutBack(float t, float c1) {
  float u = t - 1;
  return 1 + (c1 + 1) * u * u * u + c1 * u * u;
}
// The overshoot cancels out where the halves meet: at t = 0.5 both formulas give 0.5 whatever c2
// is.
float InOutBack(float t, float c1) {
  float c2 = c1 * 1.525f;
  if (t < 0.5f) return (2 * t) * (2 * t) * ((c2 + 1) * 2 * t - c2) / 2;
  float u = 2 * t - 2;
  return (u * u * ((c2 + 1) * u + c2) + 2) / 2;
}

// Indexed by the ease's number, so the order must match the enum. A name left out would leave a
// null pointer at the end for EaseName to return.
constexpr const char* kNames[kEaseCount] = {
    "Unset",      "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",
    "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",
    "InOutQuint", "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce"};

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseParams& params) {
  // Besides bounding the result, the clamp keeps the values under the circular curves' square
  // roots from going negative.
  t = Clamp01(t);
  switch (ease) {
    case Ease::Unset:
      // kDefaultEase must not itself be Unset, or this call would repeat without end.
      return EvaluateEase(kDefaultEase, t, params);
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    // The exponential curves never reach their ends by formula, so the ends are pinned.
    case Ease::InExpo:
      // Only this end needs pinning: at 0 the power is 2^-10, about 0.001, while at 1 it is 2^0 =
      // 1.
      return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
      return InElastic(t, params);
    case Ease::OutElastic:
      return OutElastic(t, params);
    case Ease::InOutElastic:
      return InOutElastic(t, params);
    case Ease::InBack:
      return InBack(t, params.overshoot);
    case Ease::OutBack:
      return OutBack(t, params.overshoot);
    case Ease::InOutBack:
      return InOutBack(t, params.overshoot);
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

std::optional<Ease> EaseFromNumber(int number) {
  if (number < 0 || number >= kEaseCount) return std::nullopt;
  return static_cast<Ease>(number);
}

const char* EaseName(Ease ease) {
  int n = static_cast<int>(ease);
  return n >= 0 && n < kEaseCount ? kNames[n] : "Unknown";
}

}  // namespace Ember
