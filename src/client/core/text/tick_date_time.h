#pragma once
// A date-time in the device's time zone with 100 ns ticks counted from 0001-01-01 00:00 (the scripts'
// date-time form). "Now" is always the current world's clock, never the OS clock, so timed rules are
// testable; the zone rules come from the C library (TZ).

#include <chrono>
#include <cstdint>

namespace hx {

// Integer division rounded to the nearest, halves to even (how tick counts become whole seconds or
// milliseconds, as the platform rounds a double). divisor > 0.
int64_t DivideHalfEven(int64_t value, int64_t divisor);

class TickDateTime {
 public:
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;
  // 1970-01-01 00:00:00 as ticks.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  TickDateTime() = default;
  explicit TickDateTime(int64_t ticks) : ticks_(ticks) {}

  // Throws std::out_of_range for a field outside its calendar range.
  static TickDateTime FromParts(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                                 int32_t second = 0);
  static TickDateTime FromUtc(std::chrono::system_clock::time_point utc);
  // The local date-time of a Unix time in seconds; std::out_of_range beyond the years 1 to 9999 (UTC).
  static TickDateTime FromUnixSeconds(int64_t seconds);
  // The current world's wall-clock time in the local zone. Throws when there is no world.
  static TickDateTime Now();

  // The universal time of this local wall time (an ambiguous or skipped hour is resolved by the C library).
  std::chrono::system_clock::time_point ToUtc() const;

  int64_t Ticks() const { return ticks_; }
  int32_t Year() const;
  int32_t Month() const;
  int32_t Day() const;
  int32_t Hour() const { return static_cast<int32_t>(TimeOfDay() / (kTicksPerSecond * 3600)); }
  int32_t Minute() const { return static_cast<int32_t>(TimeOfDay() / (kTicksPerSecond * 60) % 60); }
  int32_t Second() const { return static_cast<int32_t>(TimeOfDay() / kTicksPerSecond % 60); }
  TickDateTime Date() const { return TickDateTime(ticks_ - TimeOfDay()); }
  TickDateTime AddDays(int64_t days) const { return TickDateTime(ticks_ + days * kTicksPerDay); }

  friend bool operator==(TickDateTime a, TickDateTime b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(TickDateTime a, TickDateTime b) { return a.ticks_ <=> b.ticks_; }

 private:
  int64_t TimeOfDay() const { return ticks_ % kTicksPerDay; }
  void Civil(int32_t& year, int32_t& month, int32_t& day) const;

  int64_t ticks_ = 0;
};

}  // namespace hx
