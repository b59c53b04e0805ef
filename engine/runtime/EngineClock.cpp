/*
 * Tells the time from the system's clock until StartAt, then from a stored start moment plus
 * elapsed unscaled engine time.
 */
#include "engine/runtime/EngineClock.h"

namespace Ember {

void EngineClock::StartAt(const DateTime& local) {
  start_ = local;
  startUnscaledTime_ = engine_.GetTime().UnscaledTime();
}

DateTime EngineClock::Now() const {
  if (!start_) return system_.Now();
  // Unscaled time moves once per Tick, so reads within a frame agree; started at 12 s, a read at
  // 15 s gives start plus 3 s.
  return start_->AddSeconds(engine_.GetTime().UnscaledTime() - startUnscaledTime_);
}

DateTime EngineClock::UtcNow() const {
  if (!start_) return system_.UtcNow();
  const DateTime local = Now();
  // The conversion yields whole seconds, so the milliseconds are added back.
  return DateTime::FromEpochSeconds(UnixSecondsFromLocal(local)).AddMilliseconds(local.millisecond);
}

DateTime EngineClock::LocalFromUnixSeconds(std::int64_t unixSeconds) const {
  return system_.LocalFromUnixSeconds(unixSeconds);
}

std::int64_t EngineClock::UnixSecondsFromLocal(const DateTime& local) const {
  return system_.UnixSecondsFromLocal(local);
}

}  // namespace Ember
