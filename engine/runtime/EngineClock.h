#pragma once
// The local time of a running engine. Until it is started it reads the system's clock; once
// started at a moment it reads that moment plus the unscaled time the engine has run since, so a
// run stepped at fixed frame times reads the same times on every machine and every repeat. Time
// zone conversions are the system's either way (nothing in a run's results depends on them).
#include <optional>

#include "engine/core/Clock.h"
#include "engine/runtime/Engine.h"

namespace Ember {

class EngineClock final : public EngineModule, public IClock {
 public:
  explicit EngineClock(Engine& engine) : engine_(engine) {}

  // From now on Now() is `local`, advancing with unscaled time. Starting again moves it.
  void StartAt(const DateTime& local);
  bool IsStarted() const { return start_.has_value(); }

  DateTime Now() const override;
  DateTime UtcNow() const override;
  DateTime LocalFromUnixSeconds(std::int64_t unixSeconds) const override;
  std::int64_t UnixSecondsFromLocal(const DateTime& local) const override;

 private:
  Engine& engine_;
  SystemClock system_;
  std::optional<DateTime> start_;
  double startUnscaledTime_ = 0;
};

}  // namespace Ember
