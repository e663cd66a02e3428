// The time, counter and device helpers. "Now" and the system's uptime come from the current world.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "client/core/text/composite_format.h"
#include "client/platform/device/device_interface.h"
#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/app/system_info.h"
#include "engine/core/world.h"

using hx::TickDateTime;

int32_t LuaUtilityFunction::GetEnvironmentTickCount() {
  engine::World& world = engine::World::Current();
  const double uptime = world.systemInfo().systemUptimeAtStart() + world.realtimeSinceStartup();
  // The clamp to zero comes before the cast because converting a negative double to an unsigned
  // integer is undefined.
  const auto milliseconds = static_cast<uint64_t>(std::max(0.0, std::floor(uptime * 1000.0)));
  // The low 32 bits as a signed number: negative from about 24.9 days on, back to 0 after 49.7.
  return static_cast<int32_t>(static_cast<uint32_t>(milliseconds));
}

std::string LuaUtilityFunction::GetCountDownTimeFormatStr(int64_t time) {
  // Negative times count as zero, so an expired countdown shows 00:00:00.
  const int64_t t = std::max<int64_t>(time, 0);
  const int64_t minutes = t / 60;
  // Hours are not wrapped into days: 360000 gives 100:00:00. For 3725 the minutes total 62, which
  // gives 1 hour, 62 % 60 = 2 minutes and 3725 - 3720 = 5 seconds.
  return hx::FormatV("{0:D2}:{1:D2}:{2:D2}", t / 3600, minutes % 60, t - minutes * 60);
}

int64_t LuaUtilityFunction::GetUnixTime(TickDateTime date) {
  // Subtracts the epoch from the date's ticks as they stand, with no zone conversion, so a local
  // 08:00 on 1970-01-01 gives 28800. Exact half seconds go to the even second.
  return hx::DivideHalfEven(date.Ticks() - TickDateTime::kUnixEpochTicks, TickDateTime::kTicksPerSecond);
}

TickDateTime LuaUtilityFunction::GetDateTimeByUnixTime(double time) {
  // The calendar's range: 0001-01-01 00:00:00 to 9999-12-31 23:59:59.999 UTC.
  constexpr double kFirstMillisecond = -62135596800000.0;
  constexpr double kLastMillisecond = 253402300799999.0;
  // Rounded to whole milliseconds, so 59.9996 becomes 60000 and shows as a full minute.
  const double milliseconds = std::round(time * 1000.0);
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too. It
  // has to precede the integer cast, which is undefined for values that do not fit.
  if (!(milliseconds >= kFirstMillisecond && milliseconds <= kLastMillisecond)) {
    throw std::out_of_range("The added or subtracted value results in an un-representable DateTime.");
  }
  return TickDateTime::FromUtc(
      std::chrono::system_clock::time_point(std::chrono::milliseconds(static_cast<int64_t>(milliseconds))));
}

std::string LuaUtilityFunction::GetDateStrByUnixTime(double time) {
  const TickDateTime d = GetDateTimeByUnixTime(time);
  return hx::FormatV("{0:D4}-{1:D2}-{2:D2} {3:D2}:{4:D2}:{5:D2}", d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(),
                     d.Second());
}

void LuaUtilityFunction::SendNotification(int32_t id, const std::string& title, const std::string& message,
                                          int32_t hourStarted, int32_t minute, int32_t isRepeatDay) {
  CS::DeviceInterface::SendNotification(id, title, message, hourStarted, minute,
                                        hx::script_helpers::IsOn(isRepeatDay));
}
