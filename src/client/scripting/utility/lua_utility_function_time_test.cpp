/*
 * Checks the time helpers from Lua under a fixed time zone and a world clock that the tests
 * control. The fixture sets the zone before the base class starts the world and restores it after
 * the world is gone. The cases compare printed dates and countdowns, move the uptime across the
 * 32-bit wrap, and read the notification calls recorded by a registered host class. Expected
 * delays subtract the real time already elapsed, because the clock has moved on since the world
 * started.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "client/platform/device/device_interface.h"
#include "client/scripting/utility/lua_utility_test_env.h"
#include "engine/app/system_info.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"

namespace {

// The world's clock starts at 2026-01-01 00:00:00 UTC, which is 08:00 in the zone these cases use.
constexpr double kWorldStart = 1767225600;

class TimeHelpersTest : public hx::testing::LuaUtilityTest {
 protected:
  void SetUp() override {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. In
    // the POSIX form "CST-8" the sign is reversed: it means eight hours ahead of UTC.
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    ::setenv("TZ", "CST-8", 1);
    ::tzset();
    LuaUtilityTest::SetUp();
    Run("U = LuaUtilityFunction");
  }
  void TearDown() override {
    // The world is torn down while the test's zone still holds; only then is the process
    // environment put back.
    LuaUtilityTest::TearDown();
    if (savedTz_) ::setenv("TZ", savedTz_->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }
  // Empty when TZ was not set at all, in which case TearDown removes the variable instead of
  // setting it to an empty text.
  std::optional<std::string> savedTz_;
};

TEST_F(TimeHelpersTest, CountdownAndDateTexts) {
  struct Case {
    std::string expression;
    const char* expected;
  };
  const Case cases[] = {
      {"U.GetCountDownTimeFormatStr(-5)", "00:00:00"},
      {"U.GetCountDownTimeFormatStr(3725)", "01:02:05"},
      {"U.GetCountDownTimeFormatStr(360000)", "100:00:00"},
      {"U.GetCountDownTimeFormatStr(86399.9)", "23:59:59"},
      {"U.GetDateStrByUnixTime(0)", "1970-01-01 08:00:00"},
      {"U.GetDateStrByUnixTime(" + std::to_string(kWorldStart + 3725) + ")", "2026-01-01 09:02:05"},
      {"U.GetDateStrByUnixTime(59.9996)", "1970-01-01 08:01:00"},  // to the millisecond: 60.000 s
      {"U.GetDateStrByUnixTime(-0.5)", "1970-01-01 07:59:59"},
      {"U.GetDateTimeByUnixTime(86400).Day", "2"},
      // The clock reading as it stands: a local date and a date made from parts read the same.
      {"U.GetUnixTime(U.GetDateTimeByUnixTime(0))", "28800"},
      {"U.GetUnixTime(Std.DateTime.New(1970, 1, 1, 8, 0, 0))", "28800"},
      {"U.GetUnixTime(Std.DateTime.New(1970, 1, 1, 0, 0, 0):AddSeconds(2.5))", "2"},  // halves to even
      {"U.GetUnixTime(Std.DateTime.New(1970, 1, 1, 0, 0, 0):AddSeconds(3.5))", "4"},
      {"U.GetUnixTime(Std.DateTime.New(1969, 12, 31, 23, 59, 59))", "-1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  // One value far too large, one NaN, and one a single second before 0001-01-01 00:00:00 UTC.
  for (const char* beyond : {"U.GetDateTimeByUnixTime(1e300)", "U.GetDateStrByUnixTime(0/0)",
                             "U.GetDateTimeByUnixTime(-62135596801)"}) {
    EXPECT_NE(ErrorOf(std::string("local _ = ") + beyond).find("un-representable DateTime"), std::string::npos)
        << beyond;
  }
  EXPECT_NE(ErrorOf("local _ = U.GetUnixTime(nil)"), "");
}

TEST_F(TimeHelpersTest, TheTickCountFollowsTheSystemsUptimeAndWrapsAfterAbout25Days) {
  auto& info = world().systemInfo();
  // Subtracting the elapsed real time makes the sum exactly 1000 seconds, however many frames have
  // run, so the count is 1000000.
  info.set_systemUptimeAtStart(1000 - world().realtimeSinceStartup());
  EXPECT_EQ(Eval("U.GetEnvironmentTickCount()"), "1000000");
  world().virtualClock()->Advance(1.5);
  EXPECT_EQ(Eval("U.GetEnvironmentTickCount()"), "1001500");

  // 25 days are 2160000000 ms, above the signed limit of 2147483647, so the count wraps to
  // 2160000000 - 4294967296 = -2134967296.
  info.set_systemUptimeAtStart(25.0 * 86400 - world().realtimeSinceStartup());
  EXPECT_EQ(Eval("U.GetEnvironmentTickCount()"), std::to_string(int64_t{2160000000} - (int64_t{1} << 32)));
  // 50 days are 4320000000 ms, one full 32-bit turn and 25032704 ms more.
  info.set_systemUptimeAtStart(50.0 * 86400 - world().realtimeSinceStartup());
  EXPECT_EQ(Eval("U.GetEnvironmentTickCount()"), std::to_string(int64_t{4320000000} - (int64_t{1} << 32)))
      << "positive again after 49.7 days";
}

TEST_F(TimeHelpersTest, TheNotificationGoesToTheHostAndTheProductNameIsEmpty) {
  // The host classes are registered before Init runs, and the handle is kept because its script
  // records the calls read below.
  auto host = native::RegisterHostClasses(engine::java::Registry::Current(), {});
  CS::DeviceInterface::Init();
  Run("U.SendNotification(4, '鱼潮', '快来捕鱼', 9, 30, 1)  U.SendNotification(5, 't', 'm', 7, 0, 2)");
  const auto calls = host.deviceUtil->script().CallsOf("sendNotification");
  // An assertion that stops the test, since the lines below index into both calls.
  ASSERT_EQ(calls.size(), 2u);
  // Java order: id, delay, title, message, repeat. The world started at 08:00 local, the host's start took
  // a few frames since.
  using engine::java::JavaValue;
  const double elapsedMs = world().realtimeSinceStartup() * 1000;
  ASSERT_EQ(calls[0].args.size(), 5u);
  EXPECT_EQ(calls[0].args[0], JavaValue(int32_t{4}));
  // 9:30 is 90 minutes after the 08:00 start. The tolerance of 1 ms allows for the delay being a
  // whole number.
  EXPECT_NEAR(static_cast<double>(std::get<int64_t>(calls[0].args[1])), 90 * 60 * 1000 - elapsedMs, 1.0);
  EXPECT_EQ(calls[0].args[2], JavaValue(std::string("鱼潮")));
  EXPECT_EQ(calls[0].args[4], JavaValue(true));
  EXPECT_EQ(calls[1].args[0], JavaValue(int32_t{5}));
  // The request for 7:00 is an hour behind the 08:00 start, so it goes to the next day, 23 hours
  // ahead.
  EXPECT_NEAR(static_cast<double>(std::get<int64_t>(calls[1].args[1])), 23 * 3600 * 1000 - elapsedMs, 1.0)
      << "7:00 has passed today";
  EXPECT_EQ(calls[1].args[4], JavaValue(false)) << "only 1 means daily";
  EXPECT_EQ(Eval("U.GetProductName()"), "");
}

}  // namespace
