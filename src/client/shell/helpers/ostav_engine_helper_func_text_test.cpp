#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/resources/tables/local_text_table.h"
#include "client/testing/client_test_env.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/core/text/float_message_sink.h"

namespace {

using H = TemplatePlugins::Utility::OstavEngineHelperFunc;
using hx::TickDateTime;

// The world's virtual clock starts at 2026-01-01 00:00:00 UTC; the zone is fixed per test.
class HelperTextTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    LocalTextTable::ResetStatics();
    hx::FloatMessageSink::ResetStatics();
    hx::FloatMessageSink::handler = [this](const std::string& text) { messages.push_back(text); };
    SetZone("UTC0");
    // Texts with ids the helpers use; 11309 and 190 have no built-in default.
    hx::testing::WriteText(Data() / ("LoadResources/table/pkwz_localtext" + LanguageManager::Instance().LanguageSuffix() + ".csv"),
                           "\xEF\xBB\xBFid,value\nx\ny\n11309,{0}万\n190,元\n");
  }
  void TearDown() override {
    hx::FloatMessageSink::ResetStatics();
    LocalTextTable::ResetStatics();
    H::ResetStatics();
    SetZone("UTC0");
    ShellTest::TearDown();
  }
  static void SetZone(const char* tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  void SetVisibleWord0(int64_t word) { ViewVisibilityManager::Instance().InitDataFromHttp(0, word); }

  std::vector<std::string> messages;
};

TEST_F(HelperTextTest, NumberTexts) {
  struct Case {
    bool grouped;
    int64_t value;
    const char* expected;
  };
  const Case cases[] = {{true, 1234567, "1,234,567"}, {true, -1234, "-1,234"}, {true, 0, "0"},
                        {true, 999, "999"},           {false, 1234567, "1234567"}};
  for (const Case& c : cases) {
    BaseConfig::showMillesimal = c.grouped;
    EXPECT_EQ(H::Millesimal(c.value), c.expected) << c.value;
    EXPECT_EQ(H::Millesimal(static_cast<int32_t>(c.value)), c.expected) << c.value;
  }
  BaseConfig::showMillesimal = true;
  EXPECT_EQ(H::Millesimal(uint64_t{18446744073709551615ull}), "18,446,744,073,709,551,615");
  EXPECT_EQ(H::Millesimal(1234.5f), "1234.5");
  EXPECT_EQ(H::Millesimal(1.0f / 3.0f), "0.3333333");
  EXPECT_EQ(H::Millesimal(1.0 / 3.0), "0.333333333333333");

  BaseConfig::showMillesimal = false;
  EXPECT_EQ(H::Switch10Thd(999), "999");
  EXPECT_EQ(H::Switch10Thd(20000), "2万");
  EXPECT_EQ(H::Switch10Thd(12345), "1.2345万");
  EXPECT_EQ(H::Switch10Thd(5000), "0.5万");

  SetVisibleWord0(0);
  EXPECT_EQ(H::GetLotteryTxt(1500), "1500");
  SetVisibleWord0(int64_t{1} << 8);
  EXPECT_EQ(H::GetLotteryTxt(1000), "1元");
  EXPECT_EQ(H::GetLotteryTxt(1500), "1.5元");
  EXPECT_EQ(H::GetLotteryTxt(1234), "1.23元");
  EXPECT_EQ(H::GetLotteryTxt(999), "0.99元");

  EXPECT_EQ(H::X2NumberAddBit("12", 4), "0012");
  EXPECT_EQ(H::X2NumberAddBit("12", 1), "12");
  EXPECT_THROW(H::X2NumberAddBit("12", std::numeric_limits<int32_t>::max()), std::length_error);
  EXPECT_TRUE(H::sb_x2_add.empty());

  const std::pair<uint32_t, const char*> colours[] = {{0, "29bb50"},  {50, "29bb50"},  {51, "099ff4"}, {80, "099ff4"},
                                                      {81, "f44dff"}, {95, "f44dff"},  {96, "fca629"}, {100, "fca629"},
                                                      {101, "ffffff"}};
  for (auto [percent, colour] : colours) EXPECT_EQ(H::GetColorByPercent(percent), colour) << percent;

  EXPECT_EQ(H::GetRankFlowerSprite("1"), "by-phb_jin");
  EXPECT_EQ(H::GetRankFlowerSprite(" 3 "), "by-phb_tong");
  EXPECT_EQ(H::GetRankFlowerSprite("4"), std::nullopt);
  EXPECT_EQ(H::GetRankFlowerSprite("first"), std::nullopt);
  EXPECT_EQ(H::GetCRSkillEffectLevel(7), 3);
  EXPECT_EQ(H::GetCRSkillEffectLevel(-7), 1);

  EXPECT_EQ(H::GetVersionToUInt("2"), 2000000u);
  EXPECT_EQ(H::GetVersionToUInt("1.2.3"), 1023000u);
  EXPECT_EQ(H::GetVersionToUInt("1.2.3.x"), 1023000u);
  EXPECT_EQ(H::GetVersionToUInt("5000.0.0"), 5000u * 1000000u);  // wraps modulo 2^32
  EXPECT_THROW(H::GetVersionToUInt("1.a"), std::invalid_argument);
  EXPECT_THROW(H::GetVersionToUInt("4294967296"), std::out_of_range);
}

TEST_F(HelperTextTest, Durations) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "1分钟"},      {59, "1分钟"},   {60, "1分钟"},     {3599, "59分钟"}, {3600, "1小时"},
      {86399, "23小时"}, {86400, "1天"}, {-30, "0"},        {-120, "-2分钟"}, {-86400, "-1天"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(H::GetTimeFormat(seconds), text) << seconds;

  int32_t h, m, s;
  H::GetTime(3723, h, m, s);
  EXPECT_EQ((std::vector<int32_t>{h, m, s}), (std::vector<int32_t>{1, 2, 3}));

  const int64_t now = 1767225600;  // the world's start
  const std::pair<int64_t, const char*> offline[] = {{now - 59 * 60, "不到1小时"}, {now - 5 * 3600, "5小时"},
                                                     {now - 3 * 86400 - 5, "3天"},  {now - 15 * 86400, "15天"},
                                                     {now - 16 * 86400, "超过15天"}, {now + 10, ""}};
  for (auto [leave, text] : offline) EXPECT_EQ(H::GetOfflineTimeStr(leave), text) << leave;
}

TEST_F(HelperTextTest, ClockDrivenTimes) {
  world().virtualClock()->Advance(0.5);  // half a second: the stamp rounds halves to even
  EXPECT_EQ(H::GetTimeStamp(), "1767225600");
  EXPECT_EQ(H::GetTimeStampInNum(), 1767225600);
  EXPECT_GT(H::GetTimeStampTotalMilliseconds(), 1767225600500 - 1);

  SetZone("CST-8");  // eight hours east, no daylight saving
  EXPECT_EQ(H::GetCurrentTime().substr(0, 14), "2026-1-1 8:0:0");
  EXPECT_EQ(H::GetTimeTicks() / TickDateTime::kTicksPerSecond,
            (TickDateTime::kUnixEpochTicks / TickDateTime::kTicksPerSecond) + 1767225600 + 8 * 3600);
  TickDateTime local = H::GetUnixDateTime(0);
  EXPECT_EQ(local.Hour(), 8);
  EXPECT_EQ(H::GetTimeStamp(local), 0);
  EXPECT_EQ(H::GetTimeStamp(TickDateTime(local.Ticks() + 5'000'000)), 0);   // 0.5 s: to even
  EXPECT_EQ(H::GetTimeStamp(TickDateTime(local.Ticks() + 15'000'000)), 2);  // 1.5 s: to even
  // Times beyond the calendar raise, as the platform's do, instead of wrapping.
  for (int64_t seconds : {std::numeric_limits<int64_t>::max(), int64_t{253402300800}, int64_t{-62135596801}}) {
    EXPECT_THROW(H::GetUnixDateTime(seconds), std::out_of_range) << seconds;
  }
  EXPECT_THROW(H::ConvertTimeStamp(std::numeric_limits<uint64_t>::max()), std::out_of_range);
  EXPECT_THROW(H::GetOfflineTimeStr(std::numeric_limits<int64_t>::min()), std::out_of_range);
  EXPECT_EQ(H::ConvertTimeStamp(253402214399).Year(), 9999);

  EXPECT_EQ(H::GetRandomSequence(0), "");
  EXPECT_THROW(H::GetRandomSequence(std::numeric_limits<int32_t>::max()), std::length_error);
  std::string a = H::GetRandomSequence(12);
  EXPECT_EQ(a.size(), 12u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"), std::string::npos);
  EXPECT_EQ(H::GetRandomSequence(12), a);  // same tick, same text
  world().Step();
  EXPECT_NE(H::GetRandomSequence(12), a);
}

TEST_F(HelperTextTest, DailyWindows) {
  TickDateTime today = TickDateTime::Now().Date();
  auto at = [&](int h, int m, int dayShift) {
    return TickDateTime(today.AddDays(dayShift).Ticks() + (h * 3600 + m * 60) * TickDateTime::kTicksPerSecond);
  };
  TickDateTime start, end;
  H::ConvetTimeStr("08:00", "10:30", at(9, 0, 0), false, start, end);
  EXPECT_EQ(start, at(8, 0, 0));
  EXPECT_EQ(end, at(10, 30, 0));
  H::ConvetTimeStr("22:00", "02:00", at(23, 0, 0), false, start, end);
  EXPECT_EQ(end, at(2, 0, 1));
  H::ConvetTimeStr("22:00", "02:00", at(1, 0, 0), false, start, end);
  EXPECT_EQ(start, at(22, 0, -1));
  EXPECT_EQ(end, at(2, 0, 0));
  H::ConvetTimeStr("22:00", "02:00", at(1, 0, 0), true, start, end);
  EXPECT_EQ(end, at(2, 0, 1));
  EXPECT_THROW(H::ConvetTimeStr("8:00", "10:00", at(1, 0, 0), false, start, end), std::invalid_argument);
  EXPECT_THROW(H::ConvetTimeStr("24:00", "10:00", at(1, 0, 0), false, start, end), std::invalid_argument);
}

TEST_F(HelperTextTest, Validators) {
  EXPECT_TRUE(H::IsMobilePhone("13812345678"));
  EXPECT_FALSE(H::IsMobilePhone("23812345678"));
  EXPECT_FALSE(H::IsMobilePhone(std::nullopt));
  EXPECT_TRUE(H::IsMobilePhone("1٣812345678"));  // an Arabic-Indic digit is a decimal digit
  EXPECT_TRUE(H::IsGTMobilePhone("0912345678"));
  EXPECT_FALSE(H::IsGTMobilePhone("091234567"));

  const std::pair<const char*, bool> emails[] = {
      {"a.b@example.com", true},    {" user_1-x@mail.example.cn \n", true}, {"a@b.c", false},
      {"a@b.toolong", false},       {"a@@b.com", false},                     {"用户@example.com", false},
      {"a.用户@例子.com", true},    {"a..b@example.com", false},             {"a@example", false}};
  for (auto [text, ok] : emails) EXPECT_EQ(H::IsEmail(text), ok) << text;
  EXPECT_THROW(H::IsEmail(std::nullopt), std::invalid_argument);

  EXPECT_TRUE(H::IsAllDigit(""));
  EXPECT_FALSE(H::IsAllDigit("12a"));
  EXPECT_THROW(H::IsAllDigit(std::nullopt), std::invalid_argument);
  EXPECT_TRUE(H::IsNumeric("12½Ⅻ"));
  EXPECT_FALSE(H::IsNumeric(""));
  EXPECT_TRUE(H::IsHex("0aF9"));
  EXPECT_FALSE(H::IsHex("0g"));
  EXPECT_FALSE(H::IsHex(""));

  const std::pair<const char*, bool> birthdays[] = {
      {"2000-02-29", true}, {"2019-02-29", false}, {"1900-01-01", false}, {"2027-01-01", false},
      {"2026-12-31", true}, {"1996-02-29", true},  {"2001-04-31", false}, {"2001-4-30", false}};
  for (auto [text, ok] : birthdays) EXPECT_EQ(H::IsBirthday(text), ok) << text;

  const std::pair<const char*, bool> passwords[] = {
      {"abcdefg1", true}, {"abcdefghijklmnop1", false}, {"abcdefgh", false}, {"12345678", false}, {"ab 1!@#$", true}};
  for (auto [text, ok] : passwords) EXPECT_EQ(H::CheckPassword(text), ok) << text;

  EXPECT_TRUE(H::ValidateCN("张三"));
  EXPECT_FALSE(H::ValidateCN("张"));
  EXPECT_FALSE(H::ValidateCN("张a"));

  // 11010519491231002X: a valid number whose check character is X.
  EXPECT_TRUE(H::ValidateIDCard("11010519491231002X", false));
  EXPECT_TRUE(H::ValidateIDCard("11010519491231002x", true));
  EXPECT_FALSE(H::ValidateIDCard("10010519491231002X", false));  // region 10
  EXPECT_FALSE(H::ValidateIDCard("110105194912310021", false));  // wrong check character
  EXPECT_TRUE(H::ValidateIDCard("110101200001010010", false));
  EXPECT_FALSE(H::ValidateIDCard("110101200001010010", true));  // born 2000
  EXPECT_FALSE(H::ValidateIDCard(std::nullopt, false));
}

TEST_F(HelperTextTest, InputFieldsAndTheEmojiRange) {
  EXPECT_TRUE(H::ValidateInput("一二三四五", 10));
  EXPECT_FALSE(H::ValidateInput("一二三四五", 9));
  EXPECT_FALSE(H::ValidateInput("a b", 100));
  EXPECT_FALSE(H::ValidateInput("", 100));
  EXPECT_EQ(messages, (std::vector<std::string>{"输入的内容过长，请重新输入", "输入的内容含有非法字符", "输入的内容不能为空"}));
  EXPECT_THROW(H::ValidateInput(std::nullopt, 1), std::invalid_argument);

  EXPECT_TRUE(H::IsIncludeEmoji("ok😀"));  // a surrogate pair lies in the range
  EXPECT_TRUE(H::IsIncludeEmoji("한"));    // so does this Hangul syllable (kept as the game has it)
  EXPECT_FALSE(H::IsIncludeEmoji("가"));   // U+AC00 lies below it
  EXPECT_EQ(H::FilterEmoji("a😀b한c"), "abc");
  EXPECT_EQ(H::NameInputChange("张三a李"), "张三");
  EXPECT_EQ(H::NameInputChange("a张"), "");
}

}  // namespace
