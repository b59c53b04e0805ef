#include "game/core/hub/GameClock.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineClock.h"

namespace Vesmark::GameClock {

namespace {

const Ember::IClock* current = nullptr;

const Ember::SystemClock& System() {
  static const Ember::SystemClock clock;
  return clock;
}

// A span in whole units, clamped to [0, int max]: a negative span is a clock set back.
int WholeUnits(const Ember::DateTime& start, const Ember::DateTime& end, std::int64_t unitMilliseconds) {
  const std::int64_t span = end.ToEpochMilliseconds() - start.ToEpochMilliseconds();
  if (span <= 0) return 0;
  const std::int64_t units = span / unitMilliseconds;
  return static_cast<int>(std::min<std::int64_t>(units, std::numeric_limits<int>::max()));
}

}  // namespace

const Ember::IClock& Source() {
  if (current) return *current;
  // The running engine's clock once the app has made it (a headless or --clock run); it is made
  // only there, so reading the time never creates a module, even while an engine shuts down.
  if (Ember::Engine* engine = Ember::Engine::Current())
    if (const Ember::EngineClock* clock = engine->FindModule<Ember::EngineClock>()) return *clock;
  return System();
}

void SetSource(const Ember::IClock* clock) { current = clock; }

ScopedSource::ScopedSource(const Ember::IClock& clock) : previous_(current) { current = &clock; }

ScopedSource::~ScopedSource() { current = previous_; }

Ember::DateTime Now() {
  Ember::DateTime now = Source().Now();
  now.millisecond = 0;
  return now;
}

TIME NowStamp() { return ToStamp(Now()); }

Ember::DateTime ToDateTime(const TIME& stamp) {
  Ember::DateTime raw{stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second, 0};
  if (raw.IsValid()) return raw;
  return Ember::DateTime::FromEpochSeconds(raw.ToEpochSeconds());
}

TIME ToStamp(const Ember::DateTime& time) {
  return TIME(time.year, time.month, time.day, time.hour, time.minute, time.second);
}

int GetSubDays(const Ember::DateTime& start, const Ember::DateTime& end) { return WholeUnits(start, end, 86'400'000); }

int GetSubMinutes(const Ember::DateTime& start, const Ember::DateTime& end) { return WholeUnits(start, end, 60'000); }

int GetSubSeconds(const Ember::DateTime& start, const Ember::DateTime& end) { return WholeUnits(start, end, 1'000); }

std::string ConvertMinToHM(int totalMinutes) {
  const int minutes = std::max(totalMinutes, 0);
  return fmt::format("{:02} : {:02}", (minutes % 1440) / 60, minutes % 60);
}

std::string NextDayMidnightSpan(const Ember::DateTime& now) {
  return ConvertMinToHM(GetSubMinutes(now, now.Date().AddDays(1)));
}

std::string CurTimeString(const Ember::DateTime& now) {
  return fmt::format("{}/{}/{}/{}:{}:{}", now.year, now.month, now.day, now.hour, now.minute, now.second);
}

}  // namespace Vesmark::GameClock
