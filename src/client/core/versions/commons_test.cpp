/*
 * Checks version parsing and comparison by tables, then the version state of Commons and its file.
 * The Commons tests work on static fields that outlive a single case. NumericForms and
 * LoadVersionTable therefore call ResetStatics between steps, where a value kept from the step
 * before would hide the result under test.
 */
#include "client/core/versions/commons.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "client/testing/client_test_env.h"
#include "client/core/versions/version_numbers.h"

namespace {

using hx::testing::ReadText;
using hx::testing::WriteText;

TEST(VersionNumbersTest, GetVersionTable) {
  struct Case {
    std::string text;
    bool ok;
    int32_t v1, v2, v3, v4;
  };
  // Spaces inside a part are dropped, a fifth part is ignored even when it is no number, and an
  // empty part or one beyond 32 bits fails the whole text.
  const Case cases[] = {
      {"1.25.3.1234", true, 1, 25, 3, 1234}, {" 1 . 25 . 3 ", true, 1, 25, 3, 0},
      {"1.25.3.7.9", true, 1, 25, 3, 7},     {"1.25.3.7.x", true, 1, 25, 3, 7},
      {"1.2", false, 0, 0, 0, 0},            {"1.x.3", false, 0, 0, 0, 0},
      {"1.2.3.x", false, 0, 0, 0, 0},        {"", false, 0, 0, 0, 0},
      {"1..3", false, 0, 0, 0, 0},           {"1.2.99999999999", false, 0, 0, 0, 0},
      {"1 0.2.3", true, 10, 2, 3, 0},
  };
  for (const auto& c : cases) {
    // The 9s show that a failed parse writes zeros rather than leaving the outputs alone.
    int32_t v1 = 9, v2 = 9, v3 = 9, v4 = 9;
    EXPECT_EQ(CommonVariableVersions::GetVersion(c.text, v1, v2, v3, v4), c.ok) << c.text;
    EXPECT_EQ(std::vector<int32_t>({v1, v2, v3, v4}), std::vector<int32_t>({c.v1, c.v2, c.v3, c.v4})) << c.text;
  }
}

TEST(VersionNumbersTest, CheckVersionTable) {
  struct Case {
    const char* cur;
    const char* tar;
    bool result;
  };
  const Case cases[] = {
      {"1.25.3", "1.25.3", true},    {"1.25.3", "1.24.9", false}, {"1.25.3", "1.26.0", true},
      {"1.25.3.9", "1.25.3.1", true}, {"1.25.3", "1.25.3.0", true}, {"1.25.3", "bad", false},
      {"bad", "1.25.3", false},
      // The key major*1000 + minor*10 + patch is what servers compare by: 1.10.0 and 2.0.0 tie.
      {"2.0.0", "1.100.0", true},    {"1.10.0", "1.9.11", true},
  };
  for (const auto& c : cases) EXPECT_EQ(CommonVariableVersions::CheckVersion(c.cur, c.tar), c.result) << c.cur << " " << c.tar;
}

class CommonsTest : public hx::testing::ShellTest {
 protected:
  std::string VersionFile() { return Commons::VersionFilePath(); }
};

TEST_F(CommonsTest, NumericForms) {
  Commons::set_version("1.25.3.1234");
  EXPECT_EQ(Commons::IntVersion(), 12531234);
  EXPECT_EQ(Commons::MsgVersion(), 12500);
  // Kept: a new version text does not change the kept forms.
  Commons::set_version("2.0.0.0");
  EXPECT_EQ(Commons::IntVersion(), 12531234);
  Commons::ResetStatics();
  Commons::set_version("7.25.0");
  // 72500 does not fit in 16 bits, so 6964 is left.
  EXPECT_EQ(Commons::MsgVersion(), 70000 + 2500 - 65536);
  Commons::ResetStatics();
  Commons::set_version("bad");
  EXPECT_EQ(Commons::IntVersion(), 0);
  Commons::set_version("1.2.3");
  EXPECT_EQ(Commons::IntVersion(), 10230000);  // 0 was not kept
  Commons::ResetStatics();
  Commons::set_version("x.1.2");
  EXPECT_THROW(Commons::MsgVersion(), std::invalid_argument);
  Commons::ResetStatics();
  // With no dot the minor part counts as 0.
  Commons::set_version("3");
  EXPECT_EQ(Commons::MsgVersion(), 30000);
}

TEST_F(CommonsTest, LoadVersionTable) {
  struct Case {
    bool firstLaunch;
    std::optional<std::string> file;
    std::string package;
    std::string expected;
  };
  // A tie keeps the file's version; a first launch takes the package although the file is newer.
  const Case cases[] = {
      {false, "1.25.3", "1.26.0", "1.26.0"},  {false, "1.26.1", "1.26.0", "1.26.1"},
      {false, "1.26.0", "1.26.0", "1.26.0"},  {true, "1.26.1", "1.26.0", "1.26.0"},
      {false, std::nullopt, "1.26.0", "1.26.0"}, {false, "garbage", "1.26.0", "1.26.0"},
      {false, "", "1.26.0", "1.26.0"},
  };
  for (const auto& c : cases) {
    // LoadVersion takes the package when the text is empty, so the previous case's version must go
    // first.
    Commons::ResetStatics();
    BaseConfig::isFirstLaunch = c.firstLaunch;
    // The case without a file needs the previous case's file gone.
    std::filesystem::remove(VersionFile());
    if (c.file) WriteText(VersionFile(), *c.file);
    Commons::LoadVersion(c.package);
    EXPECT_EQ(Commons::version(), c.expected) << (c.file ? *c.file : "(none)") << " vs " << c.package;
  }
}

TEST_F(CommonsTest, SaveAndCleanVersionFile) {
  Commons::set_version("1.0.0");
  Commons::SaveVersion("");
  EXPECT_EQ(Commons::version(), "1.0.0");
  EXPECT_FALSE(std::filesystem::exists(VersionFile()));
  Commons::SaveVersion("1.26.4.99");
  EXPECT_EQ(Commons::version(), "1.26.4.99");
  EXPECT_EQ(ReadText(VersionFile()), "1.26.4.99");  // no line end, no byte-order mark
  EXPECT_EQ(VersionFile(), Data().string() + "version.config");
  Commons::CleanVersion();
  EXPECT_FALSE(std::filesystem::exists(VersionFile()));
  // A second removal, with no file left, must pass quietly.
  Commons::CleanVersion();
}

}  // namespace
