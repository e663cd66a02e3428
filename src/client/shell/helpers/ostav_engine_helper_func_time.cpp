// Times and durations. "Now" always comes from the current world's clock.

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/core/text/composite_format.h"
#include "engine/core/world.h"

namespace TemplatePlugins::Utility {

namespace {

using hx::TickDateTime;

constexpr int64_t kTicksPerMillisecond = 10'000;

int64_t UnixTicksNow() {
  return std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, TickDateTime::kTicksPerSecond>>>(
             engine::World::Current().UtcNow().time_since_epoch())
             .count();
}

// Beyond the calendar the platform raises; so do we rather than wrap.
TickDateTime LocalFromUnixSeconds(int64_t seconds) { return TickDateTime::FromUnixSeconds(seconds); }

// "HH:mm" exactly: two digits, a colon, two digits.
TickDateTime TodayAt(const std::string& text) {
  auto digit = [&](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  if (text.size() != 5 || !digit(0) || !digit(1) || text[2] != ':' || !digit(3) || !digit(4)) {
    throw std::invalid_argument("String '" + text + "' was not recognized as a valid DateTime.");
  }
  int32_t hour = (text[0] - '0') * 10 + (text[1] - '0');
  int32_t minute = (text[3] - '0') * 10 + (text[4] - '0');
  if (hour > 23 || minute > 59) throw std::invalid_argument("String '" + text + "' was not recognized as a valid DateTime.");
  TickDateTime today = TickDateTime::Now().Date();
  return TickDateTime(today.Ticks() + (hour * 3600 + minute * 60) * TickDateTime::kTicksPerSecond);
}

// The platform's classic seeded generator (subtractive, Knuth), so a seed gives the same sequence. Its
// subtractions wrap around in 32 bits, as the original's unchecked arithmetic does for seeds above its constant.
class SeededRandom {
 public:
  explicit SeededRandom(int32_t seed) {
    constexpr int32_t kSeed = 161803398;
    int32_t subtraction = seed == INT32_MIN ? INT32_MAX : (seed < 0 ? -seed : seed);
    int32_t mj = kSeed - subtraction;
    seeds_[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
      int ii = (21 * i) % 55;
      seeds_[ii] = mk;
      mk = Minus(mj, mk);
      if (mk < 0) mk += INT32_MAX;
      mj = seeds_[ii];
    }
    for (int k = 1; k < 5; ++k) {
      for (int i = 1; i < 56; ++i) {
        seeds_[i] = Minus(seeds_[i], seeds_[1 + (i + 30) % 55]);
        if (seeds_[i] < 0) seeds_[i] += INT32_MAX;
      }
    }
  }

  int32_t Next() {
    if (++next_ >= 56) next_ = 1;
    if (++nextp_ >= 56) nextp_ = 1;
    int32_t value = Minus(seeds_[next_], seeds_[nextp_]);
    if (value == INT32_MAX) --value;
    if (value < 0) value += INT32_MAX;
    seeds_[next_] = value;
    return value;
  }

 private:
  static int32_t Minus(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
  }
  int32_t seeds_[56] = {};
  int next_ = 0;
  int nextp_ = 21;
};

}  // namespace

void OstavEngineHelperFunc::GetTime(int64_t time, int32_t& hour, int32_t& min, int32_t& sec) {
  hour = static_cast<int32_t>(time / 3600);
  min = static_cast<int32_t>(time % 3600 / 60);
  sec = static_cast<int32_t>(time % 60);
}

std::string OstavEngineHelperFunc::GetTimeFormat(int32_t time) {
  if (time >= 86400 || time <= -86400) return hx::FormatV(GetLocalString(11112, "{0}天"), time / 86400);
  if (time >= 3600 || time <= -3600) return hx::FormatV(GetLocalString(21903, "{0}小时"), time / 3600);
  if (time >= 60 || time <= -60) return hx::FormatV(GetLocalString(21902, "{0}分钟"), time / 60);
  if (time >= 0) return hx::FormatV(GetLocalString(21902, "{0}分钟"), 1);
  return "0";
}

std::string OstavEngineHelperFunc::GetOfflineTimeStr(int64_t leaveTimeSpanSec) {
  const int64_t span = TickDateTime::Now().Ticks() - GetUnixDateTime(leaveTimeSpanSec).Ticks();
  if (span < 0) return {};
  const int64_t days = span / TickDateTime::kTicksPerDay;
  if (days == 0) {
    const int64_t hours = span / (TickDateTime::kTicksPerSecond * 3600);
    if (hours < 1) return GetLocalString(50017, "不到1小时");
    return hx::FormatV(GetLocalString(21903, "{0}小时"), hours);
  }
  if (days > 15) return GetLocalString(50018, "超过15天");
  return std::to_string(days) + GetLocalString(94, "天");
}

void OstavEngineHelperFunc::ConvetTimeStr(const std::string& startTimeStr, const std::string& endTimeStr,
                                          TickDateTime now, bool caculFutureTime, TickDateTime& startDateTime,
                                          TickDateTime& endDateTime) {
  startDateTime = TodayAt(startTimeStr);
  endDateTime = TodayAt(endTimeStr);
  if (endDateTime >= startDateTime) return;
  if (caculFutureTime || now >= startDateTime) {
    endDateTime = endDateTime.AddDays(1);
  } else {
    startDateTime = startDateTime.AddDays(-1);
  }
}

TickDateTime OstavEngineHelperFunc::GetUnixDateTime(int64_t time) { return LocalFromUnixSeconds(time); }

TickDateTime OstavEngineHelperFunc::ConvertTimeStamp(uint64_t seconds) {
  return LocalFromUnixSeconds(static_cast<int64_t>(std::min<uint64_t>(seconds, std::numeric_limits<int64_t>::max())));
}

int64_t OstavEngineHelperFunc::GetTimeStamp(TickDateTime time) {
  const int64_t units = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, TickDateTime::kTicksPerSecond>>>(
                            time.ToUtc().time_since_epoch())
                            .count();
  return hx::DivideHalfEven(units, TickDateTime::kTicksPerSecond);
}

std::string OstavEngineHelperFunc::GetTimeStamp() { return std::to_string(GetTimeStampInNum()); }

int64_t OstavEngineHelperFunc::GetTimeStampInNum() {
  return hx::DivideHalfEven(UnixTicksNow(), TickDateTime::kTicksPerSecond);
}

int64_t OstavEngineHelperFunc::GetTimeStampTotalMilliseconds() {
  return hx::DivideHalfEven(UnixTicksNow(), kTicksPerMillisecond);
}

int64_t OstavEngineHelperFunc::GetTimeTicks() { return TickDateTime::Now().Ticks(); }

std::string OstavEngineHelperFunc::GetCurrentTime() {
  try {
    TickDateTime now = TickDateTime::Now();
    return hx::FormatV("{0}-{1}-{2} {3}:{4}:{5}", now.Year(), now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
  } catch (const std::exception&) {
    return {};
  }
}

std::string OstavEngineHelperFunc::GetRandomSequence(int32_t len) {
  if (len <= 0) return {};
  if (len > kMaxMadeTextLength) throw std::length_error("GetRandomSequence: a length of " + std::to_string(len));
  static constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  SeededRandom random(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(GetTimeTicks()))));
  std::string text;
  text.reserve(static_cast<size_t>(len));
  for (int32_t i = 0; i < len; ++i) text += kAlphabet[random.Next() % 36];
  return text;
}

}  // namespace TemplatePlugins::Utility
