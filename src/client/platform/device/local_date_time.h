#pragma once
// A local calendar date and time of day with milliseconds, read from the world's clock in the process's
// time zone. Fields are checked when a date is built, so a notification for hour 24 is an error rather
// than a silently normalised time.

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>

namespace hx {

class LocalDateTime {
 public:
  // Throws std::out_of_range when a field lies outside the calendar or the day.
  LocalDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                int32_t millisecond = 0);

  // Now on the current world's clock.
  static LocalDateTime Now();
  static LocalDateTime FromTimePoint(std::chrono::system_clock::time_point when);
  // The moment this local time denotes (a time in a daylight-saving gap moves forward, as the C library does).
  std::chrono::system_clock::time_point ToTimePoint() const;

  // The same time of day `days` later on the calendar.
  LocalDateTime AddDays(int32_t days) const;

  int32_t year() const { return year_; }
  int32_t month() const { return month_; }
  int32_t day() const { return day_; }
  int32_t hour() const { return hour_; }
  int32_t minute() const { return minute_; }
  int32_t second() const { return second_; }
  int32_t millisecond() const { return millisecond_; }

  // "Thursday, January 1, 2026".
  std::string ToLongDateString() const;
  // "2026-01-01 10:30:00.000", for diagnostics and tests.
  std::string ToString() const;

  friend auto operator<=>(const LocalDateTime&, const LocalDateTime&) = default;

 private:
  int32_t year_, month_, day_, hour_, minute_, second_, millisecond_;
};

}  // namespace hx
