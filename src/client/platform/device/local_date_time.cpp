/*
 * Converts between calendar fields and time points with the C library's local-time functions, and
 * does day arithmetic and formatting. FromTimePoint and AddDays build their results through the
 * checking constructor, so the formatting methods can index their name tables without further
 * tests. The time zone is that of the process, so one time point gives different fields under
 * another TZ setting.
 */
#include "client/platform/device/local_date_time.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "engine/core/world.h"

namespace hx {

namespace {
// std::chrono is opened inside each function: opened here it would reach the sources compiled after this one.
std::chrono::year_month_day CheckedDate(int32_t y, int32_t m, int32_t d) {
  using namespace std::chrono;
  const year_month_day date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  // date.ok() knows month lengths and leap years: 2024-02-29 passes and 2026-02-29 throws. The
  // upper limit on the year keeps it within the four digits that ToString prints.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || !date.ok()) {
    throw std::out_of_range("year, month and day do not name a calendar date");
  }
  return date;
}
}  // namespace

LocalDateTime::LocalDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                             int32_t millisecond)
    : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second), millisecond_(millisecond) {
  // Called only for its exception; the returned date is not needed. A throw here means that no
  // object with bad fields comes into being.
  CheckedDate(year, month, day);
  // Second 60 is refused too, so a leap second cannot be represented.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    throw std::out_of_range("hour, minute and second do not name a time of day");
  }
  if (millisecond < 0 || millisecond > 999) throw std::out_of_range("millisecond outside 0..999");
}

LocalDateTime LocalDateTime::Now() { return FromTimePoint(engine::World::Current().UtcNow()); }

LocalDateTime LocalDateTime::FromTimePoint(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // floor rounds towards the past, which keeps the milliseconds at 0 or above for times before
  // 1970. Half a second before the epoch becomes second -1 plus 500 ms; a truncating cast would
  // give second 0 and -500 ms, which the constructor rejects.
  const auto whole = floor<seconds>(when);
  const std::time_t t = system_clock::to_time_t(whole);
  std::tm local{};
  if (::localtime_r(&t, &local) == nullptr) throw std::out_of_range("time outside the local calendar");
  const auto ms = duration_cast<milliseconds>(when - whole).count();
  // std::tm counts years from 1900 and months from 0, so 126 and 2 stand for March 2026.
  // ToTimePoint applies the reverse shifts.
  return LocalDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec, static_cast<int32_t>(ms));
}

std::chrono::system_clock::time_point LocalDateTime::ToTimePoint() const {
  using namespace std::chrono;
  std::tm local{};
  local.tm_year = year_ - 1900;
  local.tm_mon = month_ - 1;
  local.tm_mday = day_;
  local.tm_hour = hour_;
  local.tm_min = minute_;
  local.tm_sec = second_;
  // A negative value makes mktime work out whether daylight saving applies. The 0 left by the
  // initialiser would claim standard time and put summer times off by the daylight-saving shift.
  local.tm_isdst = -1;
  const std::time_t t = std::mktime(&local);
  return system_clock::from_time_t(t) + milliseconds(millisecond_);
}

LocalDateTime LocalDateTime::AddDays(int32_t days) const {
  using namespace std::chrono;
  // Counting in calendar days handles month ends, so 2026-01-31 plus 1 is 2026-02-01, and `days`
  // may be negative. Adding 24-hour spans instead would move the time of day across a
  // daylight-saving change. One day after 9999-12-31 throws in the constructor.
  const year_month_day moved{sys_days{CheckedDate(year_, month_, day_)} + std::chrono::days{days}};
  return LocalDateTime(static_cast<int32_t>(moved.year()), static_cast<int32_t>(static_cast<unsigned>(moved.month())),
                       static_cast<int32_t>(static_cast<unsigned>(moved.day())), hour_, minute_, second_,
                       millisecond_);
}

std::string LocalDateTime::ToLongDateString() const {
  static constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
  static constexpr std::array<const char*, 12> kMonths = {"January", "February", "March",     "April",
                                                          "May",     "June",     "July",      "August",
                                                          "September", "October", "November", "December"};
  const std::chrono::weekday wd{std::chrono::sys_days{CheckedDate(year_, month_, day_)}};
  // c_encoding() runs from 0 for Sunday to 6 for Saturday, the order of kDays, and months start at
  // 1, hence the -1. For 2026-03-10 the indexes are 2 and 2, giving "Tuesday, March 10, 2026" in
  // English under any locale.
  return std::string(kDays[wd.c_encoding()]) + ", " + kMonths[month_ - 1] + " " + std::to_string(day_) + ", " +
         std::to_string(year_);
}

std::string LocalDateTime::ToString() const {
  char text[96];
  // Zero padding gives each field a fixed width, 23 characters in total, so sorting the texts also
  // sorts the times.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year_, month_, day_, hour_, minute_, second_,
                millisecond_);
  return text;
}

}  // namespace hx
