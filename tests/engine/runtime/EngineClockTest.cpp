#include <gtest/gtest.h>

#include <cmath>

#include "engine/runtime/EngineClock.h"
#include "tests/engine/EngineFixture.h"

namespace Ember::Testing {
namespace {

class EngineClockTest : public EngineFixture {
 protected:
  EngineClock& clock = engine.GetModule<EngineClock>();
  const DateTime start{2026, 1, 5, 9, 0, 0, 0};
};

TEST_F(EngineClockTest, ReadsTheSystemClockUntilStarted) {
  EXPECT_FALSE(clock.IsStarted());
  const double apart = SecondsBetween(SystemClock().Now(), clock.Now());
  EXPECT_LT(std::abs(apart), 5.0);
}

TEST_F(EngineClockTest, OnceStartedAdvancesWithUnscaledTimeOnly) {
  Frames(30);  // time before the start does not count
  clock.StartAt(start);
  EXPECT_EQ(clock.Now(), start);
  Frames(60);
  EXPECT_EQ(clock.Now(), start.AddSeconds(1.0));

  // A paused game still lets the day go on: the clock is what a wall would show.
  engine.GetTime().SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(clock.Now(), start.AddSeconds(3.0));

  // A frame that stalls counts in full, as the wall clock would.
  Frames(1, 2.0);
  EXPECT_EQ(clock.Now(), start.AddSeconds(5.0));
}

TEST_F(EngineClockTest, UtcNowIsTheSameInstantAsNow) {
  clock.StartAt(start);
  Frames(90);
  EXPECT_EQ(clock.UnixSecondsFromLocal(clock.Now()), clock.UtcNow().ToEpochSeconds());
  EXPECT_EQ(clock.UtcNow().millisecond, 500);
}

}  // namespace
}  // namespace Ember::Testing
