/*
 * Holds a signed length of time as one tick count and gives it back in parts or as a fractional
 * total. The factories check the range before making a count, while the constructor takes a tick
 * count as it is. The operators at the end tie it to TickDateTime: two date-times subtract to a
 * span, and a span moves a date-time forward or back.
 */
#pragma once
// A length of time in the date-time's 100 ns ticks (the scripts' time-span form): the difference of two
// date-times, and what is added to one.

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "client/core/text/tick_date_time.h"

namespace hx {

class TickTimeSpan {
 public:
  static constexpr int64_t kTicksPerMillisecond = 10'000;
  static constexpr int64_t kTicksPerSecond = TickDateTime::kTicksPerSecond;
  static constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
  static constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
  static constexpr int64_t kTicksPerDay = TickDateTime::kTicksPerDay;

  TickTimeSpan() = default;
  explicit TickTimeSpan(int64_t ticks) : ticks_(ticks) {}
  // Throws std::out_of_range for a length beyond the ticks' range (the parts' seconds always fit in 64 bits).
  static TickTimeSpan FromParts(int32_t days, int32_t hours, int32_t minutes, int32_t seconds) {
    // Widened before multiplying, since a 32-bit product would overflow from 24,856 days on. Parts
    // may have mixed signs: 1 day and -1 hour make 82,800 seconds.
    const int64_t totalSeconds = int64_t{days} * 86'400 + int64_t{hours} * 3'600 + int64_t{minutes} * 60 + seconds;
    // 922,337,203,685 seconds, about 10.7 million days.
    constexpr int64_t kLimit = INT64_MAX / kTicksPerSecond;
    if (totalSeconds > kLimit || totalSeconds < -kLimit) throw std::out_of_range("the time span is out of range");
    return TickTimeSpan(totalSeconds * kTicksPerSecond);
  }
  // Throws std::out_of_range for NaN or a length beyond the ticks' range.
  static TickTimeSpan FromSeconds(double seconds) { return FromUnits(seconds, kTicksPerSecond); }
  static TickTimeSpan FromMilliseconds(double ms) { return FromUnits(ms, kTicksPerMillisecond); }

  int64_t Ticks() const { return ticks_; }
  // The parts cut towards zero and keep the sign: a span of -90 seconds has Minutes() -1 and
  // Seconds() -30, while TotalMinutes() is -1.5.
  int32_t Days() const { return static_cast<int32_t>(ticks_ / kTicksPerDay); }
  int32_t Hours() const { return static_cast<int32_t>(ticks_ / kTicksPerHour % 24); }
  int32_t Minutes() const { return static_cast<int32_t>(ticks_ / kTicksPerMinute % 60); }
  int32_t Seconds() const { return static_cast<int32_t>(ticks_ / kTicksPerSecond % 60); }
  int32_t Milliseconds() const { return static_cast<int32_t>(ticks_ / kTicksPerMillisecond % 1000); }
  double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
  double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
  double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
  double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks_) / kTicksPerMillisecond; }

  friend bool operator==(TickTimeSpan a, TickTimeSpan b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(TickTimeSpan a, TickTimeSpan b) { return a.ticks_ <=> b.ticks_; }
  friend TickTimeSpan operator+(TickTimeSpan a, TickTimeSpan b) { return TickTimeSpan(a.ticks_ + b.ticks_); }
  friend TickTimeSpan operator-(TickTimeSpan a, TickTimeSpan b) { return TickTimeSpan(a.ticks_ - b.ticks_); }

 private:
  static TickTimeSpan FromUnits(double value, int64_t ticksPerUnit) {
    // std::round takes halves away from zero, unlike DivideHalfEven: 2.5 ticks become 3.
    const double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // Written as a negated less-than so that NaN, which fails the comparison, throws too. The
    // bound lies a little under the 64-bit maximum, which keeps the cast defined.
    if (!(std::fabs(ticks) < 9.2e18)) throw std::out_of_range("the time span is out of range");
    return TickTimeSpan(static_cast<int64_t>(ticks));
  }
  int64_t ticks_ = 0;
};

// Both sides are local wall times and no zone rule is applied, so midnight to midnight is 24 hours
// even on a day when the clocks change.
inline TickTimeSpan operator-(TickDateTime a, TickDateTime b) { return TickTimeSpan(a.Ticks() - b.Ticks()); }
inline TickDateTime operator+(TickDateTime a, TickTimeSpan b) { return TickDateTime(a.Ticks() + b.Ticks()); }
inline TickDateTime operator-(TickDateTime a, TickTimeSpan b) { return TickDateTime(a.Ticks() - b.Ticks()); }

}  // namespace hx
