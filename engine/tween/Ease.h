#pragma once
// Easing curves for tweens. Content refers to an ease by its number, so the numbers below are
// fixed for good; add new curves at the end only.
//
//   0 Unset (the tween manager's default ease)   16 InOutQuint
//   1 Linear                                     17 InExpo
//   2 InSine                                     18 OutExpo
//   3 OutSine                                    19 InOutExpo
//   4 InOutSine                                  20 InCirc
//   5 InQuad                                     21 OutCirc
//   6 OutQuad                                    22 InOutCirc
//   7 InOutQuad                                  23 InElastic
//   8 InCubic                                    24 OutElastic
//   9 OutCubic                                   25 InOutElastic
//  10 InOutCubic                                 26 InBack
//  11 InQuart                                    27 OutBack
//  12 OutQuart                                   28 InOutBack
//  13 InOutQuart                                 29 InBounce
//  14 InQuint                                    30 OutBounce
//  15 OutQuint                                   31 InOutBounce
#include <functional>
#include <optional>

namespace Ember {

enum class Ease : int {
  Unset = 0,
  Linear = 1,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

inline constexpr int kEaseCount = 32;  // numbers 0 .. kEaseCount - 1 are valid
// What Unset stands for until a game changes the manager's default.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// A designer's curve: maps normalised time 0..1 to progress (0 at 0 and 1 at 1 for a tween that
// lands on its end value; values outside 0..1 overshoot).
using EaseFunction = std::function<float(float)>;

// Shape parameters of the Back and Elastic families. The defaults give the usual curves.
struct EaseParams {
  static constexpr float kDefaultOvershoot = 1.70158f;
  float overshoot = kDefaultOvershoot;  // Back: how far it pulls back or overshoots
  float amplitude = 1;                  // Elastic: peak size, below 1 reads as 1
  float period = 0;                     // Elastic: 0 picks 0.3 (In/Out) or 0.45 (InOut)
};

// Progress at normalised time t (clamped to 0..1). Every curve gives 0 at 0 and 1 at 1. Unset
// evaluates as kDefaultEase; an out-of-range value evaluates as Linear.
float EvaluateEase(Ease ease, float t, const EaseParams& params = {});

// The ease with a content number, or none when the number is not in the table above.
std::optional<Ease> EaseFromNumber(int number);
const char* EaseName(Ease ease);

}  // namespace Ember
