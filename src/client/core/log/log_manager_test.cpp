/*
 * Checks the logger, the redaction of secrets and the reset of the debug texts. The logger tests
 * set a level, log through the shared LogManager and read back what EngineLog recorded, so they
 * depend on the fixture clearing both between tests. The concurrency test counts lines through a
 * threaded callback instead. The last two tests use no fixture, because they reset the static
 * state they touch themselves.
 */
#include "client/core/log/log_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "client/core/log/debug_info_str.h"
#include "client/core/log/redact.h"
#include "engine/log/engine_log.h"

namespace TemplatePlugins::Log {
namespace {

using engine::EngineLog;
using engine::LogType;
using Level = LogManager::LOGLEVEL;

// The logger and the engine log are process-wide, so both are reset before and after each test; a
// level or callback left behind would otherwise leak into the next one.
class LogManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineLog::Reset();
    LogManager::ResetStatics();
  }
  void TearDown() override {
    LogManager::ResetStatics();
    EngineLog::Reset();
  }
  LogManager& log = LogManager::GetInstance();
};

// Crosses all five levels with the four operations, twenty cases. An operation is written when its
// number is not above the level: at WARNING (1), error (0) and warning (1) appear, while print (2)
// and info (3) leave no line.
TEST_F(LogManagerTest, LevelMatrix) {
  enum Operation { kError, kWarning, kPrint, kInfo };
  struct Row {
    Level level;
    // An empty optional means that no line may be produced. The array is indexed by Operation, so
    // the order of the columns must match that enum.
    std::optional<LogType> produced[4];  // by error, warning, print, info
  };
  const std::optional<LogType> none;
  const Row rows[] = {
      {Level::NONE, {none, none, none, none}},
      {Level::ERROR, {LogType::Error, none, none, none}},
      {Level::WARNING, {LogType::Error, LogType::Warning, none, none}},
      {Level::PRINT, {LogType::Error, LogType::Warning, LogType::Log, none}},
      {Level::INFO, {LogType::Error, LogType::Warning, LogType::Log, LogType::Log}},
  };
  for (const Row& row : rows) {
    log.setLogLevel(row.level);
    for (int op = kError; op <= kInfo; ++op) {
      // Cleared for each operation, so that a single recorded line can only come from the call
      // below.
      EngineLog::ClearRecent();
      switch (op) {
        case kError: log.error("m{0}", op); break;
        case kWarning: log.warning("m{0}", op); break;
        case kPrint: log.print("m{0}", op); break;
        case kInfo: log.info("m{0}", op); break;
      }
      const auto recent = EngineLog::Recent();
      SCOPED_TRACE(::testing::Message() << "level " << static_cast<int>(row.level) << " op " << op);
      if (!row.produced[op].has_value()) {
        EXPECT_TRUE(recent.empty());
        continue;
      }
      ASSERT_EQ(recent.size(), 1u);
      EXPECT_EQ(recent[0].type, *row.produced[op]);
      EXPECT_EQ(recent[0].condition, "m" + std::to_string(op));
    }
  }
}

TEST_F(LogManagerTest, FormatsArgumentsAtInfo) {
  log.setLogLevel(Level::INFO);
  log.info("x={0}", 5);
  // A vector of FormatArg is excluded from the variadic templates by the VariadicArgs concept and
  // takes the span overload, so its two elements fill {0} and {1} rather than counting as one
  // argument.
  const std::vector<hx::FormatArg> dynamic{"a", 1.5};
  log.info("{0}:{1:F2}", dynamic);
  const auto recent = EngineLog::Recent();
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0].condition, "x=5");
  EXPECT_EQ(recent[0].type, LogType::Log);
  EXPECT_EQ(recent[1].condition, "a:1.50");
}

// Each operation runs at the lowest level that enables it and gets a message the formatter
// rejects. The failure line must name the operation in its prefix, yet have type Log even for
// error and warning.
TEST_F(LogManagerTest, FormatFailureBecomesOnePlainLine) {
  struct Row {
    Level level;
    void (*call)(LogManager&, std::string_view);
    std::string_view prefix;
  };
  const Row rows[] = {
      {Level::ERROR, [](LogManager& l, std::string_view m) { l.error(m); },
       "-----------LogManager.error------ exception -- "},
      {Level::WARNING, [](LogManager& l, std::string_view m) { l.warning(m); },
       "-----------LogManager.warning------ exception -- "},
      {Level::PRINT, [](LogManager& l, std::string_view m) { l.print(m); },
       "-----------LogManager.print------ exception -- "},
      {Level::INFO, [](LogManager& l, std::string_view m) { l.info(m); },
       "-----------LogManager.info------ exception -- "},
  };
  // JSON with an unclosed brace, passed as the message itself, reads as a broken placeholder. The
  // failure line must still end with this text unchanged, so that nothing of the message is lost.
  const std::string json = R"({"data":1)";
  for (const Row& row : rows) {
    EngineLog::ClearRecent();
    log.setLogLevel(row.level);
    row.call(log, json);
    const auto recent = EngineLog::Recent();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].type, LogType::Log);
    EXPECT_THAT(recent[0].condition, ::testing::StartsWith(std::string(row.prefix)));
    EXPECT_THAT(recent[0].condition, ::testing::EndsWith(", src:" + json));
    // The formatter's reason sits between the prefix and ", src:".
    EXPECT_GT(recent[0].condition.size(), row.prefix.size() + json.size() + 6 + 5);
  }
}

// The exception comes from the argument's own ToString, not from the message, which is well
// formed. It must not reach the caller, and the line shows "v={0}" with its placeholder unfilled.
TEST_F(LogManagerTest, ArgumentTextThatThrowsIsAFormatFailure) {
  struct Throws {
    std::string ToString() const { throw std::runtime_error("no text"); }
  };
  log.error("v={0}", Throws{});
  const auto recent = EngineLog::Recent();
  ASSERT_EQ(recent.size(), 1u);
  EXPECT_EQ(recent[0].condition, "-----------LogManager.error------ exception -- no text, src:v={0}");
}

// Counts its conversions through a pointer, because the logger takes arguments by const reference
// and ToString is const; the count outside the object still goes up.
struct CountingArg {
  std::atomic<int>* conversions;
  std::string ToString() const {
    ++*conversions;
    return "c";
  }
};

TEST_F(LogManagerTest, NothingIsFormattedBelowTheThreshold) {
  std::atomic<int> conversions{0};
  const CountingArg arg{&conversions};
  log.setLogLevel(Level::WARNING);
  log.print("{0}", arg);
  log.info("{0}", arg);
  // The broken message makes the check stricter: had it been formatted, a failure line would
  // appear even with no argument converted.
  log.info("{", arg);  // would be a format failure if it were formatted
  EXPECT_EQ(conversions.load(), 0);
  EXPECT_TRUE(EngineLog::Recent().empty());
  // WARNING is equal to the threshold and therefore enabled. The count of exactly one also shows
  // that a written line converts its argument once, not repeatedly.
  log.warning("{0}", arg);
  EXPECT_EQ(conversions.load(), 1);
}

TEST_F(LogManagerTest, ConcurrentCallersWhileTheLevelChanges) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::atomic<int> delivered{0};
  // The counter is atomic because the callback may run on several writing threads at once. Only
  // texts starting with "t", the ones the writers send, are counted.
  EngineLog::AddThreadedCallback([&](const std::string& text, const std::string&, LogType) {
    if (text.rfind("t", 0) == 0) ++delivered;
  });
  log.setLogLevel(Level::INFO);
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kPerThread; ++i) log.error("t{0}:{1}", t, i);
    });
  }
  std::thread flipper([&] {
    while (!stop.load()) {
      log.setLogLevel(Level::ERROR);
      log.setLogLevel(Level::INFO);
    }
  });
  // The writers are joined before the flipper is told to stop, so the level keeps changing for as
  // long as lines are being written. The expected total is 4 * 200 = 800.
  for (auto& t : threads) t.join();
  stop = true;
  flipper.join();
  // error logs at both levels the flipper sets, so no line is lost and every one is whole.
  EXPECT_EQ(delivered.load(), kThreads * kPerThread);
}

TEST(RedactSecret, KeepsLengthNeverContent) {
  hx::SecretRedactor::ResetStatics();
  // These are 29 bytes, 14 up to and including "sign=" and 15 after it, which is the number the
  // redacted text must show.
  const std::string token = "order=42&sign=SECRETSIGNATURE";
  const std::string redacted = hx::RedactSecret(token);
  EXPECT_THAT(redacted, ::testing::StartsWith("[redacted 29 bytes #"));
  EXPECT_EQ(redacted.find("SECRET"), std::string::npos);
  EXPECT_EQ(hx::RedactSecret(token), redacted);
  // This secret has the same length, so only the digest can make the two texts differ.
  EXPECT_NE(hx::RedactSecret("order=43&sign=SECRETSIGNATURE"), redacted);
  EXPECT_EQ(hx::RedactSecret(std::optional<std::string>{}), "");
  hx::SecretRedactor::ResetStatics();
  EXPECT_NE(hx::RedactSecret(token), redacted);  // a fresh key per process
}

// Two texts are set and two left alone, so the reset is checked on both written and absent values.
TEST(DebugInfoStrTest, ResetClearsEveryText) {
  DebugInfoStr::httpRequestURL = "https://a/b";
  DebugInfoStr::purchasePostData = "p";
  DebugInfoStr::ResetStatics();
  EXPECT_FALSE(DebugInfoStr::httpRequestURL.has_value());
  EXPECT_FALSE(DebugInfoStr::httpRequestTxT.has_value());
  EXPECT_FALSE(DebugInfoStr::purchasePostData.has_value());
  EXPECT_FALSE(DebugInfoStr::purchaseCallBackInfo.has_value());
}

}  // namespace
}  // namespace TemplatePlugins::Log
