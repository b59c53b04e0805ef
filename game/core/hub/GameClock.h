#pragma once
// The game's reading of local time and the small time functions the hub and the pages use. The
// time comes from an Ember::IClock: one a test sets, else the running engine's EngineClock when
// the app has made one (headless and --clock runs, so they repeat), else the system's; every rule
// that depends on the date can be tried at a chosen moment.
//
// Spans are never negative. A clock set back (the player changing the phone's time) gives 0, so
// it counts as no time passed rather than as time passed the other way round.
#include <string>

#include "engine/core/Clock.h"
#include "game/core/save/TIME.h"

namespace Vesmark::GameClock {

// The clock the game reads.
const Ember::IClock& Source();
// Replaces the clock; none gives the engine's (or the system's) back. The caller keeps `clock` alive while it is set.
void SetSource(const Ember::IClock* clock);

// Sets a clock for the lifetime of the scope, then puts the previous one back.
class ScopedSource {
 public:
  explicit ScopedSource(const Ember::IClock& clock);
  ~ScopedSource();
  ScopedSource(const ScopedSource&) = delete;
  ScopedSource& operator=(const ScopedSource&) = delete;

 private:
  const Ember::IClock* previous_;
};

// Local time now, whole seconds (the stamps keep no fraction).
Ember::DateTime Now();
TIME NowStamp();

// A stamp as a date-time and back. Stamp fields outside their ranges (a damaged save) carry over
// the way DateTime arithmetic does, so every stamp names some moment.
Ember::DateTime ToDateTime(const TIME& stamp);
TIME ToStamp(const Ember::DateTime& time);

// Whole days, minutes or seconds from `start` to `end`, the fraction dropped; 0 when `end` is
// earlier. Days count 24-hour spans (callers pass dates at midnight for calendar days).
int GetSubDays(const Ember::DateTime& start, const Ember::DateTime& end);
int GetSubMinutes(const Ember::DateTime& start, const Ember::DateTime& end);
int GetSubSeconds(const Ember::DateTime& start, const Ember::DateTime& end);

// "HH : MM" of the minutes within one day: 125 gives "02 : 05", 1440 gives "00 : 00". Below 0
// counts as 0.
std::string ConvertMinToHM(int totalMinutes);
// ConvertMinToHM of the whole minutes from `now` to the coming midnight.
std::string NextDayMidnightSpan(const Ember::DateTime& now);
// "year/month/day/hour:minute:second", plain decimals without leading zeros.
std::string CurTimeString(const Ember::DateTime& now);

}  // namespace Vesmark::GameClock
