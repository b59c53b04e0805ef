#pragma once
// Wall-clock time and calendar. Game code reads the time through IClock so tests can set it;
// SystemClock is the real one. A DateTime is civil time (what a wall clock and a calendar show),
// and its arithmetic counts every day as 86400 seconds: daylight-saving shifts happen only where
// IClock converts to and from real instants.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Ember {

bool IsLeapYear(int year);
// 28..31 for month 1..12 (0 for other months).
int DaysInMonth(int year, int month);

struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..DaysInMonth
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  // Every field in its range (no leap seconds).
  bool IsValid() const;

  // Reading the fields as UTC: milliseconds / seconds since 1970-01-01 00:00:00 (seconds round
  // towards the past). Out-of-range fields carry over (month 13 is January of the next year,
  // day 0 the last day of the previous month), which is how the Add* functions normalise.
  std::int64_t ToEpochMilliseconds() const;
  std::int64_t ToEpochSeconds() const;
  static DateTime FromEpochMilliseconds(std::int64_t milliseconds);
  static DateTime FromEpochSeconds(std::int64_t seconds);

  // Days since 1970-01-01 (negative before it). Two times are on the same calendar day exactly
  // when their day numbers are equal.
  std::int64_t DayNumber() const;
  int DayOfWeek() const;  // 0 = Sunday .. 6 = Saturday
  int DayOfYear() const;  // 1 = 1 January .. 365 or 366

  // Results are always valid; seconds are rounded to the nearest millisecond.
  DateTime AddSeconds(double seconds) const;
  DateTime AddMilliseconds(std::int64_t milliseconds) const;
  DateTime AddDays(std::int64_t days) const;
  // Midnight at the start of the same day.
  DateTime Date() const;

  // "yyyy-MM-dd HH:mm:ss", milliseconds dropped. Years outside 0..9999 do not parse back.
  std::string ToString() const;
  // Exactly that form: no surrounding space, every field zero-padded and in range (30 February
  // and 24:00:00 are rejected). The caller knows where the text came from and logs the failure.
  static std::optional<DateTime> Parse(std::string_view text);

  // Field by field, which is chronological for valid values.
  auto operator<=>(const DateTime&) const = default;
};

// a - b in seconds (with milliseconds as the fraction).
double operator-(const DateTime& a, const DateTime& b);
// Seconds from `from` to `to`: positive when `to` is later.
double SecondsBetween(const DateTime& from, const DateTime& to);

class IClock {
 public:
  virtual ~IClock() = default;

  // Local civil time of the player's time zone.
  virtual DateTime Now() const = 0;
  // Civil time at UTC; UtcNow().ToEpochSeconds() is the current Unix time.
  virtual DateTime UtcNow() const = 0;

  // Local civil time <-> seconds since the Unix epoch, in this clock's time zone. A local time
  // that a daylight-saving change skips or repeats maps to one of its candidate instants.
  virtual DateTime LocalFromUnixSeconds(std::int64_t unixSeconds) const = 0;
  virtual std::int64_t UnixSecondsFromLocal(const DateTime& local) const = 0;
};

// The operating system's clock and time zone (the TZ variable or the system's setting, read when
// the clock is made).
class SystemClock final : public IClock {
 public:
  SystemClock();
  DateTime Now() const override;
  DateTime UtcNow() const override;
  DateTime LocalFromUnixSeconds(std::int64_t unixSeconds) const override;
  std::int64_t UnixSecondsFromLocal(const DateTime& local) const override;
};

// A clock that moves only when told. Its zone is a fixed offset from UTC (0 unless given) with
// no daylight saving.
class ManualClock final : public IClock {
 public:
  explicit ManualClock(DateTime local = {}, int utcOffsetMinutes = 0);

  DateTime Now() const override { return now_; }
  DateTime UtcNow() const override;
  DateTime LocalFromUnixSeconds(std::int64_t unixSeconds) const override;
  std::int64_t UnixSecondsFromLocal(const DateTime& local) const override;

  int UtcOffsetMinutes() const { return utcOffsetMinutes_; }
  void Set(const DateTime& local);
  void SetUnixSeconds(std::int64_t unixSeconds);
  // Negative seconds move the clock back, as a player changing the system time would.
  void Advance(double seconds);

 private:
  DateTime now_;
  int utcOffsetMinutes_;
};

}  // namespace Ember
