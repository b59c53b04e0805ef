#pragma once
// Frame time as game code reads it. Scaled time follows the time scale; unscaled time does not.
// Inside fixed steps DeltaTime() is the fixed step.

namespace Ember {

class Time {
 public:
  static constexpr double kDefaultFixedDelta = 0.02;
  // A frame longer than this (a stall, a debugger stop) advances the game by this much only.
  static constexpr double kMaximumDelta = 1.0 / 3.0;

  float DeltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDelta_ : delta_); }
  float UnscaledDeltaTime() const { return static_cast<float>(unscaledDelta_); }
  float FixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
  float TimeScale() const { return static_cast<float>(timeScale_); }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Scaled seconds since the engine started.
  double TimeSinceStart() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  long long FrameCount() const { return frameCount_; }
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  bool InFixedStep() const { return inFixedStep_; }

 private:
  friend class Engine;
  double delta_ = 0;
  double unscaledDelta_ = 0;
  double fixedDelta_ = kDefaultFixedDelta;
  double timeScale_ = 1;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedAccumulator_ = 0;
  long long frameCount_ = 0;
  int targetFrameRate_ = -1;
  bool inFixedStep_ = false;
};

}  // namespace Ember
