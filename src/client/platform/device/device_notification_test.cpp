/*
 * Checks how requested local times turn into the millisecond delay sent to Java. Each case starts
 * a fresh world at a chosen UTC moment, eight hours behind local time, so the clock is exact and
 * the record of Java calls begins empty. The scheduling call then runs through the facade, and the
 * test reads the recorded delay. Fields out of range, the optional log line and the calendar type
 * itself are covered too.
 */
#include <chrono>
#include <string>
#include <vector>

#include "client/platform/device/device_test_env.h"

namespace hx::testing {
namespace {

using CS::DeviceInterface;
using engine::java::JavaValue;
using std::chrono::duration_cast;
using std::chrono::hours;
using std::chrono::last;
using std::chrono::March;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::system_clock;
using std::chrono::year;
using namespace std::chrono_literals;

class DeviceNotificationTest : public DeviceTest {
 protected:
  // The world starts at this UTC moment; the zone is UTC+8.
  void StartAtUtc(sys_days day, seconds timeOfDay) {
    // The old world is destroyed before its successor is built, and the host and the facade are
    // then set up again in the new one. Init comes last because it creates the Java object from
    // the registered classes.
    world_.reset();
    engine::WorldOptions options;
    options.clock = std::make_unique<engine::VirtualClock>(1.0 / 60.0, system_clock::time_point(day + timeOfDay));
    world_ = std::make_unique<engine::World>(std::move(options));
    host_ = RegisterHost();
    DeviceInterface::Init();
  }
  std::vector<native::JavaCall> Scheduled() { return host_.deviceUtil->script().CallsOf("sendNotification"); }

  // Replaced at every start, so Scheduled sees only the calls made since then.
  native::HostClasses host_;
};

// Adds up the parts: 4 minutes and 40 seconds give 280000.
int64_t Millis(hours h, minutes m = minutes{0}, seconds s = seconds{0}) {
  return duration_cast<milliseconds>(h + m + s).count();
}

TEST_F(DeviceNotificationTest, DailyTimeGoesToItsNextLocalOccurrence) {
  struct Case {
    const char* what;
    sys_days utcDay;
    seconds utcTime;  // local time is 8 hours later
    // Fraction added by advancing the clock, because the start time is in whole seconds.
    double extraSeconds;
    int32_t hour, minute;
    int64_t delayMs;
  };
  const sys_days mar10{year{2026} / 3 / 10};
  const std::vector<Case> cases = {
      {"a second before: today", mar10, hours{2} + minutes{29} + seconds{59}, 0, 10, 30, 1000},
      {"half a second before", mar10, hours{2} + minutes{29} + seconds{59}, 0.5, 10, 30, 500},
      {"exactly now: tomorrow", mar10, hours{2} + minutes{30}, 0, 10, 30, Millis(hours{24})},
      {"15 s after: tomorrow", mar10, hours{2} + minutes{30} + seconds{15}, 0, 10, 30,
       Millis(hours{24}) - 15000},
      // 23:30 local on the last day of the year; 00:15 is in the next year.
      {"over the year's end", sys_days{year{2026} / 12 / 31}, hours{15} + minutes{30}, 0, 0, 15, Millis(hours{0}, minutes{45})},
      // Local 07:00 is the previous UTC day's 23:00: the date is the local one.
      {"local date differs from UTC", sys_days{year{2026} / 3 / 9}, hours{23}, 0, 8, 0, Millis(hours{1})},
  };
  for (const auto& c : cases) {
    StartAtUtc(c.utcDay, c.utcTime);
    // Moves 10:29:59 local to 10:29:59.5, leaving 500 ms until 10:30. A delay computed in whole
    // seconds would fail this case.
    if (c.extraSeconds > 0) world_->virtualClock()->Advance(c.extraSeconds);
    DeviceInterface::SendNotification(4, "鱼潮", "快来捕鱼", c.hour, c.minute, true);
    const auto calls = Scheduled();
    ASSERT_EQ(calls.size(), 1u) << c.what;
    // Java order: id, delay, title, message, repeat.
    const std::vector<JavaValue> expected = {JavaValue(int32_t{4}), JavaValue(c.delayMs),
                                             JavaValue(std::string("鱼潮")), JavaValue(std::string("快来捕鱼")),
                                             JavaValue(true)};
    EXPECT_EQ(calls[0].args, expected) << c.what << ": " << engine::java::Describe(calls[0].args[1]);
  }
}

TEST_F(DeviceNotificationTest, TestSchedulingUsesThisHourWithoutCarry) {
  struct Case {
    const char* what;
    seconds localTime;
    int32_t second, delayMin;
    int64_t delayMs;
  };
  const std::vector<Case> cases = {
      {"five minutes on", hours{10} + minutes{20} + seconds{30}, 10, 5, Millis(hours{0}, minutes{4}, seconds{40})},
      {"in the past, passed on", hours{10} + minutes{20} + seconds{30}, 0, 0, -30000},
  };
  for (const auto& c : cases) {
    // The table is written in local time and the clock takes UTC, so 10:20:30 becomes 02:20:30.
    // The first row then asks for minute 20 + 5 and second 10, that is 10:25:10, which is 280
    // seconds away.
    StartAtUtc(sys_days{year{2026} / 3 / 10}, c.localTime - hours{8});
    DeviceInterface::SendNotificationTest(9, "t", "m", c.second, false, c.delayMin);
    const auto calls = Scheduled();
    ASSERT_EQ(calls.size(), 1u) << c.what;
    // The second row expects -30000: the test form does not move a past time to the next day, and
    // the negative delay reaches Java.
    EXPECT_EQ(calls[0].args[1], JavaValue(c.delayMs)) << c.what << ": " << engine::java::Describe(calls[0].args[1]);
    EXPECT_EQ(calls[0].args[4], JavaValue(false)) << c.what;
  }
}

// Building the local date throws before the dated SendNotification is reached, so nothing is
// scheduled and the outer guard logs the failure.
TEST_F(DeviceNotificationTest, OutOfRangeTimeSchedulesNothingAndLogsOneError) {
  const sys_days mar10{year{2026} / 3 / 10};
  struct Case {
    const char* what;
    // Matters for the minute 63 row, where the current minute is added to the delay; the other
    // rows simply start at 10:00 local.
    seconds utcTime;
    std::function<void()> call;
  };
  const std::vector<Case> cases = {
      {"hour 24", hours{2}, [] { DeviceInterface::SendNotification(1, "t", "m", 24, 0, true); }},
      {"minute 60", hours{2}, [] { DeviceInterface::SendNotification(1, "t", "m", 10, 60, true); }},
      {"negative hour", hours{2}, [] { DeviceInterface::SendNotification(1, "t", "m", -1, 0, true); }},
      // 10:58 local + 5 minutes is minute 63.
      {"minute 63", hours{2} + minutes{58}, [] { DeviceInterface::SendNotificationTest(1, "t", "m", 0, false, 5); }},
      {"second 60", hours{2}, [] { DeviceInterface::SendNotificationTest(1, "t", "m", 60, false, 0); }},
  };
  for (const auto& c : cases) {
    StartAtUtc(mar10, c.utcTime);
    // Drops whatever was logged while the world started, so the count covers only the call under
    // test.
    engine::EngineLog::ClearRecent();
    c.call();
    EXPECT_TRUE(Scheduled().empty()) << c.what;
    EXPECT_EQ(Logged(engine::LogType::Error).size(), 1u) << c.what;
  }
}

TEST_F(DeviceNotificationTest, VerboseFlagLogsTheLongDate) {
  StartAtUtc(sys_days{year{2026} / 3 / 10}, hours{1});
  // The flag opens the logging branch in SendNotification, and the level is set to INFO for the
  // line written there.
  BaseConfig::debugOutPut = true;
  TemplatePlugins::Log::LogManager::GetInstance().setLogLevel(TemplatePlugins::Log::LogManager::LOGLEVEL::INFO);
  DeviceInterface::SendNotification(1, "t", "m", LocalDateTime(2026, 3, 10, 12, 0, 0), false);
  bool found = false;
  // Searches the recent lines instead of expecting a single one, as others may be present.
  for (const auto& m : engine::EngineLog::Recent()) {
    found = found || m.condition == "SendNotification ------------- Tuesday, March 10, 2026";
  }
  EXPECT_TRUE(found);
  // 09:00 local to 12:00 local.
  ASSERT_EQ(Scheduled().size(), 1u);
  EXPECT_EQ(Scheduled()[0].args[1], JavaValue(Millis(hours{3})));
}

TEST(LocalDateTimeTest, RejectsFieldsOutsideTheCalendar) {
  EXPECT_NO_THROW(LocalDateTime(2028, 2, 29, 23, 59, 59));
  // Each row breaks exactly one field and leaves the others valid, so each rejection can be traced
  // to its field. The first has 29 February in 2026, which is not a leap year.
  for (auto fields : std::vector<std::vector<int32_t>>{
           {2026, 2, 29, 0, 0, 0}, {2026, 13, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0}, {2026, 4, 31, 0, 0, 0},
           {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, -1}, {0, 1, 1, 0, 0, 0}}) {
    EXPECT_THROW(LocalDateTime(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]), std::out_of_range)
        << fields[0] << "-" << fields[1] << "-" << fields[2] << " " << fields[3] << ":" << fields[4] << ":" << fields[5];
  }
  // In the leap year 2028 one day after 28 February is the 29th. The next check crosses both a
  // month and a year, as a daily time moved to tomorrow on 31 December does.
  EXPECT_EQ(LocalDateTime(2028, 2, 28, 10, 0, 0).AddDays(1), LocalDateTime(2028, 2, 29, 10, 0, 0));
  EXPECT_EQ(LocalDateTime(2026, 12, 31, 10, 0, 0).AddDays(1), LocalDateTime(2027, 1, 1, 10, 0, 0));
}

}  // namespace
}  // namespace hx::testing
