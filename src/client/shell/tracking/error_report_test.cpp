/*
 * Tests the steps of an error report one by one, without a server: the filter and queue that
 * collect logged texts, the memory that holds back repeats, the gate that limits the upload rate,
 * the form text with its enciphered body, and the redaction. Time is passed in as plain numbers,
 * so the rate and format checks do not depend on the clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/core/ciphers/des_helper.h"
#include "client/core/log/debug_info_str.h"
#include "client/core/prefs/view_visibility_manager.h"
#include "client/shell/tracking/error_report_form.h"
#include "client/shell/tracking/error_report_memory.h"
#include "client/shell/tracking/error_report_queue.h"
#include "client/shell/tracking/error_upload_gate.h"
#include "client/shell/tracking/report_redaction.h"
#include "client/testing/client_test_env.h"

namespace {

using engine::LogType;

class ErrorReportTest : public hx::testing::ShellTest {};

TEST_F(ErrorReportTest, OnlyErrorsAndExceptionsWithAMessageBecomeReports) {
  struct Case {
    std::optional<std::string> condition;
    LogType type;
    std::optional<std::string> text;
  };
  // TextOf reads the shared visibility manager, so these cases have to run before the switch is
  // cleared further down.
  const std::vector<Case> cases = {
      {"fish broke", LogType::Error, "fish broke\nat Net"},
      {"fish broke", LogType::Exception, "fish broke\nat Net"},
      {"fish broke", LogType::Warning, std::nullopt},
      {"fish broke", LogType::Log, std::nullopt},
      {"fish broke", LogType::Assert, std::nullopt},
      {"The profiler has run out of samples", LogType::Error, std::nullopt},
      {"", LogType::Error, std::nullopt},
      {std::nullopt, LogType::Error, "空错误！！！\nat Net"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorReportQueue::TextOf(c.condition, "at Net", c.type), c.text)
        << c.condition.value_or("<none>") << " / " << engine::LogTypeName(c.type);
  }
  // With the server's switch (bit 37 of word 0) cleared, logged errors report nothing.
  ViewVisibilityManager::Instance().InitDataFromHttp(0, ViewVisibilityManager::kAllVisible & ~(int64_t{1} << 37));
  EXPECT_EQ(ErrorReportQueue::TextOf("fish broke", "", LogType::Error), std::nullopt);
}

TEST_F(ErrorReportTest, TheQueueTakesTextsFromAnyThreadInTheirOrder) {
  ErrorReportQueue queue;
  EXPECT_TRUE(queue.TakeAll().empty());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The loop variable is captured by value, since the thread may still be running when the loop
    // moves on.
    threads.emplace_back([&queue, t] {
      for (int i = 0; i < 100; ++i) queue.OnLogCallback(std::to_string(t) + ":" + std::to_string(i), "", LogType::Error);
    });
  }
  // With all callbacks finished, one TakeAll must return the full 4 * 100 texts.
  for (auto& thread : threads) thread.join();
  const std::vector<std::string> texts = queue.TakeAll();
  ASSERT_EQ(texts.size(), 400u);
  // Each thread's texts keep their order.
  std::vector<int> next(4, 0);
  // Texts of different threads may interleave in any way, so one expected number is kept per
  // thread. The thread number is a single digit, and the newline at the end is what TextOf puts
  // before the empty trace.
  for (const std::string& text : texts) {
    const int thread = text[0] - '0';
    EXPECT_EQ(text, std::to_string(thread) + ":" + std::to_string(next[thread]++) + "\n");
  }
  EXPECT_TRUE(queue.TakeAll().empty());
}

TEST_F(ErrorReportTest, ATextAmongTheLastSixIsNotSentAgain) {
  ErrorReportMemory memory;
  EXPECT_TRUE(memory.Remember("same"));
  EXPECT_FALSE(memory.Remember("same"));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(memory.Remember("other " + std::to_string(i)));
  // "same" and five others fill the six places. Being refused does not move "same" back to the
  // front, which is why a single further text is enough to push it out.
  EXPECT_FALSE(memory.Remember("same")) << "still the sixth newest";
  EXPECT_TRUE(memory.Remember("other 5"));
  EXPECT_EQ(memory.texts().size(), ErrorReportMemory::kKept);
  EXPECT_TRUE(memory.Remember("same")) << "pushed out by six others";
  EXPECT_EQ(memory.texts().front(), "same");
}

TEST_F(ErrorReportTest, TheUploadGateStartsAFewASecondFromABoundedQueueInOrder) {
  ErrorUploadGate gate;
  EXPECT_TRUE(gate.Offer("error 0"));
  EXPECT_FALSE(gate.Offer("error 0")) << "already waiting";
  // "error 0" already waits, so "error 1" to "error 15" fill the 16 places and the other 184 are
  // dropped.
  for (int i = 1; i < 200; ++i) gate.Offer("error " + std::to_string(i));
  EXPECT_EQ(gate.waiting(), ErrorUploadGate::kMaxWaiting);
  EXPECT_EQ(gate.TakeDue(0.0), (std::vector<std::string>{"error 0", "error 1", "error 2"}));
  // The three starts at 0.0 leave the window when now - 1.0 reaches 0.0, so 0.99 is still too
  // early.
  EXPECT_TRUE(gate.TakeDue(0.99).empty());
  std::vector<std::string> all = {"error 0", "error 1", "error 2"};
  // 13 texts are left, which go as 3, 3, 3, 3 and 1 at the seconds 1 to 5.
  for (double now = 1.0; gate.waiting() > 0; now += 1.0) {
    const std::vector<std::string> due = gate.TakeDue(now);
    EXPECT_LE(due.size(), ErrorUploadGate::kPerSecond);
    all.insert(all.end(), due.begin(), due.end());
  }
  ASSERT_EQ(all.size(), ErrorUploadGate::kMaxWaiting);
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], "error " + std::to_string(i));

  // The bound is any second, not a calendar one: a trickle passes until three started within one second.
  ErrorUploadGate trickle;
  const struct {
    double at;
    size_t started;
  } steps[] = {{10.0, 1}, {10.4, 1}, {10.8, 1}, {10.9, 0}, {11.05, 1}, {11.3, 0}, {11.5, 1}};
  // At 10.9 the starts at 10.0, 10.4 and 10.8 fill the window, so that text waits. At 11.05 the
  // start at 10.0 has left and one place is free; at 11.3 the start at 10.4 still counts, and at
  // 11.5 it is gone.
  for (const auto& step : steps) {
    trickle.Offer("at " + std::to_string(step.at));
    EXPECT_EQ(trickle.TakeDue(step.at).size(), step.started) << step.at;
  }
}

TEST_F(ErrorReportTest, TimeStampsAndTheFormText) {
  // The server reads the hour on the 12-hour clock, with no marker.
  struct Stamp {
    int hour;
    const char* text;
  };
  // 15 and 3 give the same stamp, as do 0 and 12, because the format carries no marker.
  for (const Stamp& s : std::vector<Stamp>{{15, "20260307031509"}, {3, "20260307031509"}, {0, "20260307121509"},
                                           {12, "20260307121509"}, {23, "20260307111509"}}) {
    EXPECT_EQ(ErrorReportForm::SendTimes(hx::TickDateTime::FromParts(2026, 3, 7, s.hour, 15, 9)), s.text) << s.hour;
  }
  EXPECT_EQ(ErrorReportForm::TimeSinceStart(3723.9), "01:02:03");
  // D2 is a minimum width, so three-digit hours are written in full.
  EXPECT_EQ(ErrorReportForm::TimeSinceStart(100 * 3600.0), "100:00:00");
  EXPECT_EQ(ErrorReportForm::WithTimeSuffix("boom", 61), "boom - time:(00:01:01)");

  // Filled by position, so this list must follow the order of the struct's fields. The space and
  // the plus sign in "a b+c" show that values go out unescaped.
  ErrorReportForm form{8, 12, 3001, "1.2.3.4", "20260307031509", "a b+c", "000000"};
  EXPECT_EQ(form.Text(),
            "Action=setGameError&_time=1&KindID=8&GameID=12&ditch=3001&version=1.2.3.4&sendTimes=20260307031509&"
            "ErrorCon=a b+c&imei=000000");
  const std::string body = form.Body(CommonVariable::DESStringKey());
  ASSERT_EQ(body.rfind("pack=", 0), 0u);
  // Skips the five characters of "pack=" to get the cipher text alone.
  EXPECT_EQ(TemplatePlugins::Utility::DESHelper::DecodeString(body.substr(5), CommonVariable::DESStringKey()),
            form.Text());
}

TEST_F(ErrorReportTest, ReportsCarryNoKeysSaltTokensOrPurchaseData) {
  const hx::BuildSettings& settings = hx::BuildSettings::Get();
  // Set before redacting, because this purchase text is known at run time and is not part of the
  // build settings. The sample text quotes the same value.
  DebugInfoStr::purchasePostData = "order=77&sign=abc";
  const std::string text = "key " + settings.desStringKey + " file " + settings.desFileKey + " salt " +
                           settings.trackingSalt + " post order=77&sign=abc {\"access_token\":\"tok-123\"} refreshToken=r9&x=1";
  const std::string redacted = ReportRedaction::Apply(text);
  for (const std::string& secret : {settings.desStringKey, settings.desFileKey, settings.trackingSalt,
                                    std::string("order=77&sign=abc"), std::string("tok-123"), std::string("r9")}) {
    EXPECT_EQ(redacted.find(secret), std::string::npos) << secret << " in " << redacted;
  }
  // The key's name stays readable, and the marker gives the length of the value it replaced:
  // "tok-123" has 7 bytes.
  EXPECT_NE(redacted.find("\"access_token\":\"[redacted 7 bytes"), std::string::npos) << redacted;
  EXPECT_NE(redacted.find("&x=1"), std::string::npos) << "only the values go";
  EXPECT_EQ(ReportRedaction::Apply("nothing secret here"), "nothing secret here");
}

}  // namespace
