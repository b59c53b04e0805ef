/*
 * Converts between calendar fields and a signed count of milliseconds from 1970-01-01, and builds
 * the two clocks on that. Date arithmetic takes one route: fields to a count, integer arithmetic
 * on the count, and back to fields, which is also what brings out-of-range fields into range.
 * Divisions that may meet times before 1970 go through FloorDiv, so they round towards the past.
 * SystemClock leaves zone rules to the C library and falls back to UTC when that fails, while
 * ManualClock shifts by a fixed offset.
 */
#include "engine/core/Clock.h"

#include <fmt/format.h>

#include <cassert>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/Log.h"

namespace Ember {

namespace {

constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kMillisecondsPerDay = 86400 * kMillisecondsPerSecond;

// Plain division rounds towards zero, which would put -1 ms in second 0. Here -1 / 1000 has
// quotient 0, a remainder and differing signs, so the result is -1; an exact -1000 / 1000 stays
// -1. b must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// For positive b the result is in 0..b-1: FloorMod(-1, 7) is -1 + 7 = 6, where % would give -1.
std::int64_t FloorMod(std::int64_t a, std::int64_t b) { return a - FloorDiv(a, b) * b; }

// The Gregorian calendar, extended backwards, counted in 400-year eras of 146097 days. Inside an
// era the year is taken to start on 1 March, so the leap day falls at the end of the year and
// month lengths from March on follow the repeating 31-30-31-30-31 pattern that (153 m + 2) / 5
// produces.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February count as the last months of the year before. The month must already be
  // 1..12; ToEpochMilliseconds sees to that.
  const std::int64_t y = month <= 2 ? year - 1 : year;
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yearOfEra = y - era * 400;                             // 0..399
  const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;    // 0..11
  const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;  // 0..365
  // For 1970-01-01: y = 1969, era 4, yearOfEra 369, monthFromMarch 10, dayOfYear 306, so dayOfEra
  // = 134685 + 92 - 3 + 306 = 135080. Then 4 * 146097 + 135080 - 719468 = 0.
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 days from 0000-03-01 to 1970-01-01.
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

CivilDate CivilFromDays(std::int64_t days) {
  // The inverse of DaysFromCivil, using the same shift to 1 March. Day 0 gives era 4, dayOfEra
  // 135080, yearOfEra 369, dayOfYear 306 and monthFromMarch 10, which is 1 January 1970.
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = FloorDiv(shifted, 146097);
  const std::int64_t dayOfEra = shifted - era * 146097;  // 0..146096
  // Undo the leap days: one every 4 years (1460 days), none every 100 years (36524 days), one
  // again every 400 years (the era's last day).
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const auto day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const auto month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  // Undoes the step back that DaysFromCivil makes for January and February.
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

// Returns -1 at the first character that is not a digit, signs and spaces included. The caller
// guarantees that at + count lies within the text.
int ParseDigits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

DateTime FromTm(const std::tm& tm, int millisecond) {
  // tm counts years from 1900 and months from 0, so 124 and 1 mean February 2024.
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                  // A leap second some systems report as :60 is shown as :59.
                  tm.tm_sec > 59 ? 59 : tm.tm_sec, millisecond};
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must come before the table lookup, which month 0 or 13 would take out of bounds.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid() const {
  // The year is not limited here, which is why Parse tests it separately.
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 &&
         minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 && millisecond < 1000;
}

std::int64_t DateTime::ToEpochMilliseconds() const {
  const std::int64_t monthIndex = static_cast<std::int64_t>(month) - 1;
  // Whole years are carried out of the month first: month 14 of 2023 has index 13, giving year
  // 2024 and month 2. Month 0 has index -1, giving December of the year before.
  const std::int64_t y = year + FloorDiv(monthIndex, 12);
  const auto m = static_cast<int>(FloorMod(monthIndex, 12) + 1);
  // The day is added as a distance from the 1st, so any value carries over: 31 February 2023 comes
  // out as 3 March.
  const std::int64_t days = DaysFromCivil(y, m, 1) + (static_cast<std::int64_t>(day) - 1);
  const std::int64_t seconds = static_cast<std::int64_t>(hour) * 3600 + static_cast<std::int64_t>(minute) * 60 + second;
  return days * kMillisecondsPerDay + seconds * kMillisecondsPerSecond + millisecond;
}

std::int64_t DateTime::ToEpochSeconds() const { return FloorDiv(ToEpochMilliseconds(), kMillisecondsPerSecond); }

DateTime DateTime::FromEpochMilliseconds(std::int64_t milliseconds) {
  // Flooring keeps the time of day non-negative before 1970: -1 ms is day -1 with 86399999 ms
  // left, so 1969-12-31 23:59:59.999.
  const std::int64_t days = FloorDiv(milliseconds, kMillisecondsPerDay);
  const std::int64_t ofDay = milliseconds - days * kMillisecondsPerDay;
  const CivilDate date = CivilFromDays(days);
  const auto secondOfDay = static_cast<int>(ofDay / kMillisecondsPerSecond);
  return DateTime{static_cast<int>(date.year),
                  date.month,
                  date.day,
                  secondOfDay / 3600,
                  secondOfDay / 60 % 60,
                  secondOfDay % 60,
                  static_cast<int>(ofDay % kMillisecondsPerSecond)};
}

DateTime DateTime::FromEpochSeconds(std::int64_t seconds) {
  return FromEpochMilliseconds(seconds * kMillisecondsPerSecond);
}

std::int64_t DateTime::DayNumber() const { return FloorDiv(ToEpochMilliseconds(), kMillisecondsPerDay); }

int DateTime::DayOfWeek() const {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(FloorMod(DayNumber() + 4, 7));
}

int DateTime::DayOfYear() const {
  const std::int64_t dayNumber = DayNumber();
  const CivilDate date = CivilFromDays(dayNumber);
  // Uses the year recomputed from the day number, not the field, so month 13 of 2023 counts from 1
  // January 2024.
  return static_cast<int>(dayNumber - DaysFromCivil(date.year, 1, 1) + 1);
}

DateTime DateTime::AddSeconds(double seconds) const {
  // The bound keeps the product within 64 bits: 9.0e15 s is 9.0e18 ms, and the largest value is
  // about 9.22e18.
  assert(std::isfinite(seconds) && std::fabs(seconds) < 9.0e15);
  return AddMilliseconds(std::llround(seconds * 1000.0));
}

DateTime DateTime::AddMilliseconds(std::int64_t milliseconds) const {
  return FromEpochMilliseconds(ToEpochMilliseconds() + milliseconds);
}

DateTime DateTime::AddDays(std::int64_t days) const { return AddMilliseconds(days * kMillisecondsPerDay); }

DateTime DateTime::Date() const { return FromEpochMilliseconds(DayNumber() * kMillisecondsPerDay); }

std::string DateTime::ToString() const {
  // Fields are printed as they stand, without normalising. The widths are minimums, so a
  // five-digit year makes the text longer.
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  // yyyy-MM-dd HH:mm:ss
  // 0123456789012345678
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  // The length test above keeps these reads inside the text. A field that is not all digits
  // becomes -1.
  DateTime t{ParseDigits(text, 0, 4),
             ParseDigits(text, 5, 2),
             ParseDigits(text, 8, 2),
             ParseDigits(text, 11, 2),
             ParseDigits(text, 14, 2),
             ParseDigits(text, 17, 2),
             0};
  // IsValid rejects a -1 in the other fields but accepts any year, so the year needs its own test.
  if (t.year < 0 || !t.IsValid()) return std::nullopt;
  return t;
}

double operator-(const DateTime& a, const DateTime& b) {
  // Subtracts as integers first, so milliseconds stay exact. This is a civil difference: across a
  // one-hour daylight-saving shift it is an hour away from the time that really passed.
  return static_cast<double>(a.ToEpochMilliseconds() - b.ToEpochMilliseconds()) / 1000.0;
}

double SecondsBetween(const DateTime& from, const DateTime& to) { return to - from; }

// ---------------------------------------------------------------------------------------------

SystemClock::SystemClock() {
  // localtime_r need not look at TZ again by itself.
  tzset();
}

DateTime SystemClock::Now() const {
  const std::int64_t ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // Seconds and milliseconds come from a single reading, so they cannot fall on two sides of a
  // tick. The split is needed because localtime_r takes whole seconds.
  const std::int64_t seconds = FloorDiv(ms, kMillisecondsPerSecond);
  return LocalFromUnixSeconds(seconds).AddMilliseconds(ms - seconds * kMillisecondsPerSecond);
}

DateTime SystemClock::UtcNow() const {
  return DateTime::FromEpochMilliseconds(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count());
}

DateTime SystemClock::LocalFromUnixSeconds(std::int64_t unixSeconds) const {
  const auto t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) {
    Log::Warningf("SystemClock: no local time for Unix time {}; using UTC", unixSeconds);
    return DateTime::FromEpochSeconds(unixSeconds);
  }
  return FromTm(local, 0);
}

std::int64_t SystemClock::UnixSecondsFromLocal(const DateTime& local) const {
  // Normalises the fields before they are handed to mktime. The milliseconds take no part in the
  // result.
  const DateTime t = DateTime::FromEpochMilliseconds(local.ToEpochMilliseconds());
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;  // let the zone's rules decide
  // -1 is also the proper result for one second before the epoch. Only errno, cleared here and
  // tested after the call, tells that from a failure.
  errno = 0;
  const std::time_t result = mktime(&tm);
  if (result == static_cast<std::time_t>(-1) && errno != 0) {
    Log::Warningf("SystemClock: local time {} has no Unix time; reading it as UTC", t.ToString());
    return t.ToEpochSeconds();
  }
  return static_cast<std::int64_t>(result);
}

// ---------------------------------------------------------------------------------------------

ManualClock::ManualClock(DateTime local, int utcOffsetMinutes) : utcOffsetMinutes_(utcOffsetMinutes) { Set(local); }

// Local time is UTC plus the offset: at +120 minutes, 12:00 local is 10:00 UTC. The offset is
// widened before multiplying so the product cannot overflow an int.
DateTime ManualClock::UtcNow() const { return now_.AddMilliseconds(-std::int64_t{utcOffsetMinutes_} * 60000); }

DateTime ManualClock::LocalFromUnixSeconds(std::int64_t unixSeconds) const {
  return DateTime::FromEpochSeconds(unixSeconds + std::int64_t{utcOffsetMinutes_} * 60);
}

std::int64_t ManualClock::UnixSecondsFromLocal(const DateTime& local) const {
  // Inverse of LocalFromUnixSeconds for whole seconds: at +120 minutes, 1970-01-01 02:00 gives
  // 7200 - 7200 = 0. Milliseconds are floored away.
  return local.ToEpochSeconds() - std::int64_t{utcOffsetMinutes_} * 60;
}

void ManualClock::Set(const DateTime& local) {
  assert(local.IsValid());
  // The round trip brings the fields into range even in builds where the assert is compiled out.
  now_ = DateTime::FromEpochMilliseconds(local.ToEpochMilliseconds());
}

// Depends on the zone offset already being set, and leaves the milliseconds at 0.
void ManualClock::SetUnixSeconds(std::int64_t unixSeconds) { now_ = LocalFromUnixSeconds(unixSeconds); }

// Each call rounds to a whole millisecond on its own, so a step of 0.0004 s leaves the time
// unchanged however often it is repeated.
void ManualClock::Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

}  // namespace Ember
