/*
 * Converts between ticks of local wall time, calendar fields, Unix seconds and the system clock.
 * Calendar work goes through a day count from 1970-01-01, which FromParts and Civil reach by a
 * pair of opposite functions. The ways in from universal time add the zone's offset for that
 * moment, and ToUtc takes it off again through mktime. Floor division serves where a moment before
 * 1970 gives a negative count.
 */
#include "client/core/text/tick_date_time.h"

#include <ctime>
#include <stdexcept>

#include "engine/core/world.h"

namespace hx {

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years start in March here, so a leap day is the last day of its year and shifts no later
  // month. 1970-01-01 becomes year 1969 with doy 306 and doe 135080 in era 4, and 4 * 146097 +
  // 135080 - 719468 is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Undoes DaysFromCivil: yoe takes the leap days out of doe before dividing by 365, and mp counts
// months from March as 0. For z = 0, doy is 306 and mp 10, which gives January 1 of 1969 + 1.
void CivilFromDays(int64_t z, int32_t& year, int32_t& month, int32_t& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int32_t>(yoe + era * 400 + (month <= 2));
}

int32_t DaysInMonth(int32_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// C++ division cuts towards zero; this one goes down, so -1 over 10 is -1 and not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The local zone's offset from UTC at that moment, in seconds (0 when the C library cannot tell).
int64_t LocalOffsetSeconds(std::time_t utcSeconds) {
  std::tm local{};
  return ::localtime_r(&utcSeconds, &local) != nullptr ? local.tm_gmtoff : 0;
}

}  // namespace

int64_t DivideHalfEven(int64_t value, int64_t divisor) {
  int64_t q = value / divisor;
  int64_t r = value % divisor;
  // Makes the remainder non-negative so that one test serves both signs: -25 over 10 starts as -2
  // rest -5, becomes -3 rest 5, and the odd half goes up to -2.
  if (r < 0) {
    r += divisor;
    --q;
  }
  if (2 * r > divisor || (2 * r == divisor && (q & 1) != 0)) ++q;
  return q;
}

TickDateTime TickDateTime::FromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                                       int32_t second) {
  // The month is tested before DaysInMonth runs, which uses it as a table index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw std::out_of_range("date-time field out of range");
  }
  int64_t days = DaysFromCivil(year, month, day);
  int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second;
  return TickDateTime(kUnixEpochTicks + seconds * kTicksPerSecond);
}

TickDateTime TickDateTime::FromUtc(std::chrono::system_clock::time_point utc) {
  using namespace std::chrono;
  const int64_t units = duration_cast<duration<int64_t, std::ratio<1, kTicksPerSecond>>>(utc.time_since_epoch()).count();
  const int64_t offset = LocalOffsetSeconds(static_cast<std::time_t>(FloorDiv(units, kTicksPerSecond)));
  return TickDateTime(kUnixEpochTicks + units + offset * kTicksPerSecond);
}

TickDateTime TickDateTime::FromUnixSeconds(int64_t seconds) {
  constexpr int64_t kFirst = -62135596800;  // 0001-01-01T00:00:00Z
  constexpr int64_t kLast = 253402300799;   // 9999-12-31T23:59:59Z
  // Tested before the multiplication below, so the ticks cannot overflow.
  if (seconds < kFirst || seconds > kLast) {
    throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
  }
  // In ticks, not through the system clock: its nanoseconds end in the year 2262.
  const int64_t offset = LocalOffsetSeconds(static_cast<std::time_t>(seconds));
  return TickDateTime(kUnixEpochTicks + (seconds + offset) * kTicksPerSecond);
}

TickDateTime TickDateTime::Now() { return FromUtc(engine::World::Current().UtcNow()); }

std::chrono::system_clock::time_point TickDateTime::ToUtc() const {
  using namespace std::chrono;
  int32_t y, m, d;
  Civil(y, m, d);
  std::tm wall{};
  wall.tm_year = y - 1900;
  wall.tm_mon = m - 1;
  wall.tm_mday = d;
  wall.tm_hour = Hour();
  wall.tm_min = Minute();
  wall.tm_sec = Second();
  // -1 lets mktime decide whether summer time applies to this wall time.
  wall.tm_isdst = -1;
  std::time_t seconds = ::mktime(&wall);
  // mktime works in whole seconds, so the ticks below a second are carried past it.
  const int64_t fraction = ticks_ % kTicksPerSecond;
  return system_clock::time_point(duration_cast<system_clock::duration>(
      seconds * 1s + duration<int64_t, std::ratio<1, kTicksPerSecond>>(fraction)));
}

int32_t TickDateTime::Year() const {
  int32_t y, m, d;
  Civil(y, m, d);
  return y;
}

int32_t TickDateTime::Month() const {
  int32_t y, m, d;
  Civil(y, m, d);
  return m;
}

int32_t TickDateTime::Day() const {
  int32_t y, m, d;
  Civil(y, m, d);
  return d;
}

void TickDateTime::Civil(int32_t& year, int32_t& month, int32_t& day) const {
  // One tick before 1970 must be day -1, December 31, 1969; plain division would give day 0.
  CivilFromDays(FloorDiv(ticks_ - kUnixEpochTicks, kTicksPerDay), year, month, day);
}

}  // namespace hx
