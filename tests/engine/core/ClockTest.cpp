/*
 * Pins down calendar arithmetic on DateTime, its text form, and the two clocks that hand such
 * values out. The calendar tests run tables of fixed instants through the conversions and back, so
 * a slip in one direction shows up in the other. ManualClock is driven by hand with a fixed
 * offset, while SystemClock is run under a TZ value that its fixture sets before a test and puts
 * back afterwards. The last test reads real time, so it checks bounds rather than fixed results.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/core/Clock.h"

namespace Ember {

// Printed by gtest when an expectation fails.
static void PrintTo(const DateTime& t, std::ostream* os) { *os << t.ToString() << "." << t.millisecond; }

namespace {

// Arguments go from the largest unit to the smallest, and parts left out are zero, so At(2028, 1,
// 1) is midnight on New Year's Day.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) { return {y, mo, d, h, mi, s, ms}; }

TEST(DateTimeArithmetic, CrossesMonthYearAndLeapDayBoundaries) {
  struct Case {
    const char* what;
    DateTime start;
    std::int64_t days;
    double seconds;
    DateTime expected;
  };
  const Case cases[] = {
      {.what = "month end", .start = At(2027, 1, 31, 12), .days = 1, .seconds = 0, .expected = At(2027, 2, 1, 12)},
      {.what = "end of February in a common year",
       .start = At(2027, 2, 28, 6),
       .days = 1,
       .seconds = 0,
       .expected = At(2027, 3, 1, 6)},
      {.what = "into the leap day",
       .start = At(2028, 2, 28, 6),
       .days = 1,
       .seconds = 0,
       .expected = At(2028, 2, 29, 6)},
      {.what = "out of the leap day",
       .start = At(2028, 2, 29, 6),
       .days = 1,
       .seconds = 0,
       .expected = At(2028, 3, 1, 6)},
      {.what = "leap day plus a year of days",
       .start = At(2028, 2, 29),
       .days = 365,
       .seconds = 0,
       .expected = At(2029, 2, 28)},
      {.what = "back over the leap day",
       .start = At(2028, 3, 1),
       .days = -1,
       .seconds = 0,
       .expected = At(2028, 2, 29)},
      {.what = "century without a leap day",
       .start = At(2100, 2, 28),
       .days = 1,
       .seconds = 0,
       .expected = At(2100, 3, 1)},
      {.what = "400th year keeps its leap day",
       .start = At(2000, 2, 28),
       .days = 1,
       .seconds = 0,
       .expected = At(2000, 2, 29)},
      {.what = "last second of the year",
       .start = At(2027, 12, 31, 23, 59, 59),
       .days = 0,
       .seconds = 1,
       .expected = At(2028, 1, 1)},
      {.what = "back into the old year",
       .start = At(2028, 1, 1),
       .days = 0,
       .seconds = -1,
       .expected = At(2027, 12, 31, 23, 59, 59)},
      {.what = "a millisecond before March",
       .start = At(2028, 3, 1),
       .days = 0,
       .seconds = -0.001,
       .expected = At(2028, 2, 29, 23, 59, 59, 999)},
      {.what = "a day and a half over a 30-day month end",
       .start = At(2027, 4, 30, 12),
       .days = 0,
       .seconds = 1.5 * 86400,
       .expected = At(2027, 5, 2)},
      {.what = "to the epoch from before it",
       .start = At(1969, 12, 31, 23, 59, 59, 500),
       .days = 0,
       .seconds = 0.5,
       .expected = At(1970, 1, 1)},
      {.what = "four weeks back over a year end",
       .start = At(2028, 1, 10, 8, 30),
       .days = -28,
       .seconds = 0,
       .expected = At(2027, 12, 13, 8, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A row exercises one operation: a non-zero days selects AddDays and its seconds is ignored,
    // so a new row must leave days at zero to test AddSeconds. The day-and-a-half row does that
    // with 129600 seconds: noon on 30 April plus one day is noon on 1 May, and twelve hours more
    // is midnight on 2 May.
    const DateTime result = c.days != 0 ? c.start.AddDays(c.days) : c.start.AddSeconds(c.seconds);
    EXPECT_EQ(result, c.expected);
    EXPECT_TRUE(result.IsValid());
    // The difference must give back the step that was added, sign included: -28 days reads as
    // -2419200. The comparison allows four units in the last place, which makes the -0.001 row
    // strict. Subtracting two epoch times held as fractional seconds would miss it, since doubles
    // near 1.8e9 lie about 2.4e-7 apart.
    EXPECT_DOUBLE_EQ(SecondsBetween(c.start, result), c.days != 0 ? c.days * 86400.0 : c.seconds);
  }
}

// Walking day by day over eight centuries must visit every valid date once, in order, with the
// weekday turning over by one each step.
TEST(DateTimeArithmetic, DayByDayWalkVisitsEveryDateInOrder) {
  // The range covers two full 400-year cycles, 292194 days, with leap centuries (1600, 2000) and
  // common ones such as 1700 and 2100, on both sides of the epoch. Starting at noon lets the walk
  // notice a step that disturbs the time of day.
  DateTime t = At(1600, 1, 1, 12);
  std::int64_t dayNumber = t.DayNumber();
  int weekday = t.DayOfWeek();
  while (t.year < 2400) {
    const DateTime next = t.AddDays(1);
    // Day number and weekday are read from the first date only and then counted on by hand, so
    // they stay independent of the results being checked. The assertions are fatal because one
    // early slip would otherwise repeat for the rest of the walk.
    ++dayNumber;
    weekday = (weekday + 1) % 7;
    ASSERT_EQ(next.DayNumber(), dayNumber) << next.ToString();
    ASSERT_EQ(next.DayOfWeek(), weekday) << next.ToString();
    ASSERT_EQ(next.hour, 12);
    // The expected successor is built from the month's length, without day numbers: the next day,
    // else the first of the next month, else 1 January. For 28 February 1700 the month has 28
    // days, so 1 March must follow.
    if (t.day < DaysInMonth(t.year, t.month)) {
      ASSERT_EQ(next, At(t.year, t.month, t.day + 1, 12)) << t.ToString();
    } else if (t.month < 12) {
      ASSERT_EQ(next, At(t.year, t.month + 1, 1, 12)) << t.ToString();
    } else {
      ASSERT_EQ(next, At(t.year + 1, 1, 1, 12)) << t.ToString();
    }
    ASSERT_EQ(DateTime::FromEpochSeconds(next.ToEpochSeconds()), next);
    t = next;
  }
}

// Weekdays count from Sunday as 0, so Thursday 1 January 1970 is 4. Days of the year start at 1.
// Day numbers count from 1970-01-01 and ignore the time of day, so 23:59 on the day before is
// still -1.
TEST(DateTimeCalendar, KnowsWeekdayDayOfYearAndDayNumber) {
  struct Case {
    DateTime date;
    int dayOfWeek;
    int dayOfYear;
    std::int64_t dayNumber;
  };
  const Case cases[] = {
      {.date = At(1970, 1, 1), .dayOfWeek = 4, .dayOfYear = 1, .dayNumber = 0},
      {.date = At(1969, 12, 31, 23, 59), .dayOfWeek = 3, .dayOfYear = 365, .dayNumber = -1},
      {.date = At(2000, 1, 1), .dayOfWeek = 6, .dayOfYear = 1, .dayNumber = 10957},
      {.date = At(2024, 3, 1), .dayOfWeek = 5, .dayOfYear = 61, .dayNumber = 19783},
      {.date = At(2027, 12, 31), .dayOfWeek = 5, .dayOfYear = 365, .dayNumber = 21183},
      {.date = At(2028, 2, 29, 18), .dayOfWeek = 2, .dayOfYear = 60, .dayNumber = 21243},
      {.date = At(2028, 12, 31), .dayOfWeek = 0, .dayOfYear = 366, .dayNumber = 21549},
      {.date = At(2100, 3, 1), .dayOfWeek = 1, .dayOfYear = 60, .dayNumber = 47541},
      {.date = At(1600, 2, 29), .dayOfWeek = 2, .dayOfYear = 60, .dayNumber = -135081},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date.ToString());
    EXPECT_EQ(c.date.DayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(c.date.DayOfYear(), c.dayOfYear);
    EXPECT_EQ(c.date.DayNumber(), c.dayNumber);
  }
}

TEST(DateTimeCalendar, EpochSecondsMatchKnownInstants) {
  struct Case {
    DateTime time;
    std::int64_t seconds;
  };
  // The 2038 row is 2 to the power 31, one more than a signed 32-bit count can hold, so it fails
  // if the seconds are narrowed on the way.
  const Case cases[] = {{.time = At(1970, 1, 1), .seconds = 0},
                        {.time = At(1969, 12, 31, 23, 59, 59), .seconds = -1},
                        {.time = At(2000, 1, 1), .seconds = 946684800},
                        {.time = At(2038, 1, 19, 3, 14, 8), .seconds = 2147483648},
                        {.time = At(2027, 1, 15, 8), .seconds = 1800000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time.ToString());
    EXPECT_EQ(c.time.ToEpochSeconds(), c.seconds);
    EXPECT_EQ(DateTime::FromEpochSeconds(c.seconds), c.time);
  }
  // Seconds round towards the past, also before the epoch.
  EXPECT_EQ(At(1969, 12, 31, 23, 59, 59, 999).ToEpochSeconds(), -1);
  EXPECT_EQ(At(2000, 1, 1, 0, 0, 0, 999).ToEpochSeconds(), 946684800);
}

TEST(DateTimeCalendar, DateIsMidnightAndOrderingIsChronological) {
  EXPECT_EQ(At(2028, 2, 29, 23, 59, 59, 999).Date(), At(2028, 2, 29));
  EXPECT_EQ(At(1969, 12, 31, 13).Date(), At(1969, 12, 31));
  // Neighbours differ in ways that catch fields compared in the wrong order: 2 January comes
  // before 1 February although its day is larger, and the last millisecond of 2027 is larger than
  // the next entry in each field but the year.
  const DateTime ordered[] = {At(2027, 12, 31, 23, 59, 59, 999),
                              At(2028, 1, 1),
                              At(2028, 1, 1, 0, 0, 0, 1),
                              At(2028, 1, 2),
                              At(2028, 2, 1),
                              At(2029, 1, 1)};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_LT(ordered[i], ordered[i + 1]);
    EXPECT_GT(ordered[i + 1] - ordered[i], 0.0);
  }
}

TEST(DateTimeCalendar, SecondsBetweenCountsFromFirstToSecond) {
  const DateTime lastLogin = At(2027, 12, 31, 23, 50);
  const DateTime now = At(2028, 1, 1, 0, 5, 30, 250);
  // Ten minutes to midnight plus 5 minutes 30.25 seconds makes 930.25. The operator takes its
  // operands the other way round: now - lastLogin equals SecondsBetween(lastLogin, now).
  EXPECT_DOUBLE_EQ(SecondsBetween(lastLogin, now), 930.25);
  EXPECT_DOUBLE_EQ(SecondsBetween(now, lastLogin), -930.25);
  EXPECT_DOUBLE_EQ(now - lastLogin, 930.25);
}

TEST(DateTimeText, FormatsZeroPaddedAndParsesBack) {
  // The text carries no milliseconds, so these values leave them at zero; otherwise the parsed
  // value could not equal the original.
  const DateTime cases[] = {At(2028, 2, 29, 23, 59, 59), At(5, 3, 7, 8, 9, 4), At(1970, 1, 1),
                            At(9999, 12, 31, 23, 59, 59)};
  for (const DateTime& t : cases) {
    const std::optional<DateTime> back = DateTime::Parse(t.ToString());
    ASSERT_TRUE(back.has_value()) << t.ToString();
    EXPECT_EQ(*back, t);
  }
  // Milliseconds are cut off, not rounded: 4.999 seconds prints as 04.
  EXPECT_EQ(At(5, 3, 7, 8, 9, 4, 999).ToString(), "0005-03-07 08:09:04");
  EXPECT_EQ(DateTime::Parse("2027-10-31 02:30:05"), At(2027, 10, 31, 2, 30, 5));
}

TEST(DateTimeText, RejectsMalformedAndOutOfRangeText) {
  // Several entries have the right length of 19 characters and fail only on content. A number
  // reader that accepts a sign would let "+028" through, and "0:00:000" has its colons one place
  // too early, so both digits and separators must be checked by position.
  const char* bad[] = {
      "",
      "2028-02-30 00:00:00",  // no 30 February
      "2027-02-29 00:00:00",  // 2027 is a common year
      "2100-02-29 00:00:00",  // and so is 2100
      "2028-13-01 00:00:00",
      "2028-00-10 00:00:00",
      "2028-04-31 00:00:00",
      "2028-01-00 00:00:00",
      "2028-01-01 24:00:00",
      "2028-01-01 23:60:00",
      "2028-01-01 23:59:60",
      "2028-1-01 00:00:00",  // unpadded month
      "2028/01/01 00:00:00",
      "2028-01-01T00:00:00",
      " 2028-01-01 00:00:00",
      "2028-01-01 00:00:00 ",
      "2028-01-01 00:00",
      "2028-01-01",
      "+028-01-01 00:00:00",
      "-028-01-01 00:00:00",
      "2028-01-01 00:00:0x",
      "2028-01-01 0:00:000",
      "2028-01-01 00:00:00.5",
  };
  for (const char* text : bad) {
    EXPECT_FALSE(DateTime::Parse(text).has_value()) << '"' << text << '"';
  }
}

TEST(ManualClock, SetsAdvancesAndConvertsWithItsOffset) {
  // The time passed in is local. UTC is local minus the offset, so 23:30 less 90 minutes gives
  // 22:00.
  ManualClock clock(At(2027, 12, 31, 23, 30), /*utcOffsetMinutes=*/90);
  EXPECT_EQ(clock.Now(), At(2027, 12, 31, 23, 30));
  EXPECT_EQ(clock.UtcNow(), At(2027, 12, 31, 22));
  clock.Advance(45 * 60 + 0.5);
  EXPECT_EQ(clock.Now(), At(2028, 1, 1, 0, 15, 0, 500));
  clock.Advance(-0.5);
  EXPECT_EQ(clock.Now(), At(2028, 1, 1, 0, 15));

  // Unix seconds are UTC, and the offset given at construction still applies: 08:00 becomes 09:30
  // local.
  clock.SetUnixSeconds(1800000000);  // 2027-01-15 08:00:00 UTC
  EXPECT_EQ(clock.Now(), At(2027, 1, 15, 9, 30));
  EXPECT_EQ(clock.UtcNow().ToEpochSeconds(), 1800000000);
  EXPECT_EQ(clock.UnixSecondsFromLocal(clock.Now()), 1800000000);
  EXPECT_EQ(clock.LocalFromUnixSeconds(1800000000), clock.Now());

  clock.Set(At(2028, 2, 29, 12));
  EXPECT_EQ(clock.Now(), At(2028, 2, 29, 12));

  ManualClock utc;
  EXPECT_EQ(utc.Now(), At(1970, 1, 1));
  EXPECT_EQ(utc.UtcNow(), utc.Now());
}

// The system clock under a known zone with daylight saving (central Europe: +1, +2 from the
// last Sunday of March to the last Sunday of October, both switches at 01:00 UTC).
class SystemClockZone : public ::testing::Test {
 protected:
  // The old value is copied into a string because setenv may invalidate the pointer that getenv
  // returned. In a POSIX zone string the sign counts westwards, so CET-1 is one hour ahead of UTC.
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    // No tzset() here: the clock must pick the zone up by itself.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  }
  void TearDown() override {
    // An empty optional means TZ was not set at all, which differs from being set to an empty
    // text, so it is removed again. The tzset call then makes the C library drop the test zone
    // before later tests run.
    if (savedTz_)
      setenv("TZ", savedTz_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> savedTz_;
};

TEST_F(SystemClockZone, ConvertsUnixTimeToLocalAcrossDaylightSaving) {
  SystemClock clock;
  struct Case {
    std::int64_t unix;
    DateTime local;
  };
  // Around the switches local time jumps while Unix time moves by one second. In spring 00:59:59
  // UTC plus one hour is 01:59:59, and 01:00:00 plus two is 03:00:00. In autumn the offset falls
  // from two hours to one, so 02:59:59 is followed by 02:00:00.
  const Case cases[] = {
      {.unix = 1800000000, .local = At(2027, 1, 15, 9)},           // winter: +1
      {.unix = 1815638400, .local = At(2027, 7, 15, 10)},          // summer: +2
      {.unix = 1806195599, .local = At(2027, 3, 28, 1, 59, 59)},   // the second before the spring switch
      {.unix = 1806195600, .local = At(2027, 3, 28, 3)},           // 02:00..02:59 never happens
      {.unix = 1824944399, .local = At(2027, 10, 31, 2, 59, 59)},  // the autumn switch repeats 02:00..02:59
      {.unix = 1824944400, .local = At(2027, 10, 31, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unix);
    EXPECT_EQ(clock.LocalFromUnixSeconds(c.unix), c.local);
  }
  // The way back is checked at times that occur exactly once. A local time in the repeated autumn
  // hour belongs to two instants, and one in the skipped spring hour to none.
  EXPECT_EQ(clock.UnixSecondsFromLocal(At(2027, 1, 15, 9)), 1800000000);
  EXPECT_EQ(clock.UnixSecondsFromLocal(At(2027, 7, 15, 10)), 1815638400);
}

TEST_F(SystemClockZone, NowIsUtcNowShiftedByTheZoneOffset) {
  SystemClock clock;
  // The order of the three reads matters: the local reading is enclosed by two UTC readings, which
  // bound it however long the calls take.
  const DateTime before = clock.UtcNow();
  const DateTime local = clock.Now();
  const DateTime after = clock.UtcNow();
  ASSERT_LE(before, after);
  EXPECT_TRUE(local.IsValid());
  // Whole seconds of the zone offset at that instant, from the conversion tested above.
  const double offset =
      clock.LocalFromUnixSeconds(before.ToEpochSeconds()) - DateTime::FromEpochSeconds(before.ToEpochSeconds());
  ASSERT_TRUE(offset == 3600 || offset == 7200) << offset;
  // Without the zone offset, what remains is the time elapsed since the first reading. If the
  // readings end in .100, .101 and .103 of the same second, it is about 0.001 and must lie between
  // 0 and 0.003.
  const double shifted = SecondsBetween(before, local) - offset;
  // Differences of millisecond stamps in doubles: allow for the rounding of the subtraction.
  EXPECT_GE(shifted, -1e-6);
  EXPECT_LE(shifted, SecondsBetween(before, after) + 1e-6);
}

}  // namespace
}  // namespace Ember
