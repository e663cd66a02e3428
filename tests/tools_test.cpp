// The tools as a newcomer meets them: what each says about a wrong or missing argument, its exit status,
// and that it leaves nothing behind it was not asked to make.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "command_test_util.h"

namespace {

namespace fs = std::filesystem;
using hx::testing::RunShell;
using ::testing::HasSubstr;

// HX_BUILD_DIR must be a path whose tools are already built, since the tests run the real programs
// from it.
const fs::path kBuild = HX_BUILD_DIR;

class ToolsTest : public ::testing::Test {
 protected:
  // Each test gets its own folder; the random suffix keeps runs that overlap from sharing one.
  void SetUp() override {
    std::random_device random;
    folder_ = fs::temp_directory_path() / ("hx-tools-" + std::to_string(random()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Only the tool's path is quoted here. The arguments reach the shell as they stand, so callers
  // must quote their own paths. The output file sits in folder_ and goes with it in TearDown.
  hx::testing::Outcome Run(const fs::path& tool, const std::string& arguments) {
    return RunShell("'" + tool.string() + "' " + arguments, folder_ / "output.txt");
  }

  fs::path folder_;
};

TEST_F(ToolsTest, ThePlayerNeedsItsSettingsAndSaysWhichValueIsWrong) {
  const fs::path player = kBuild / "apps/player/hxplayer";
  // The macro is joined to its neighbours as a string literal, and the trailing space separates
  // the next option appended to it.
  const std::string settings = "--settings '" HX_SOURCE_DIR "/demo/settings/build_settings.json' ";
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"", "hxplayer: --settings FILE is required"},
      {"--frames 10", "hxplayer: --settings FILE is required"},
      {settings + "--platform android", "hxplayer: --platform: 'android' is not Android, iPhone or Linux"},
      {settings + "--stall-seconds 0", "hxplayer: --stall-seconds: '0' is not a number of seconds"},
      {settings + "--screenshot '" + folder_.string() + "'", "is a folder"},
  };
  for (const auto& c : cases) {
    const auto outcome = Run(player, c.arguments);
    // The player reports a bad command line with status 2, whereas the packer below is expected to
    // return 1.
    EXPECT_EQ(outcome.status, 2) << c.arguments;
    EXPECT_THAT(outcome.output, HasSubstr(c.message)) << c.arguments;
  }
}

TEST_F(ToolsTest, ThePackerSaysWhatIsMissingAndMakesNoFolder) {
  const fs::path packer = kBuild / "apps/tools/hxbundle/hxbundle";
  const fs::path source = folder_ / "bundle";
  // The source is real and holds a file, so the second and third cases can fail only over their
  // output.
  fs::create_directories(source);
  std::ofstream(source / "a.txt") << "text";
  const struct {
    std::string source;
    std::string out;
    std::string message;
  } cases[] = {
      {(folder_ / "missing").string(), (folder_ / "a.ast").string(), "the source '" + (folder_ / "missing").string() + "' does not exist"},
      {source.string(), (folder_ / "new/deeper/a.ast").string(), "the folder '" + (folder_ / "new/deeper").string() + "' of the output does not exist"},
      {source.string(), source.string(), "the output '" + source.string() + "' is a folder"},
  };
  for (const auto& c : cases) {
    const auto outcome = Run(packer, "'" + c.source + "' '" + c.out + "'");
    EXPECT_EQ(outcome.status, 1) << c.source << " " << c.out;
    EXPECT_THAT(outcome.output, HasSubstr("hxbundle: " + c.message));
  }
  // Looking for the parent "new" catches a packer that created any part of "new/deeper".
  EXPECT_FALSE(fs::exists(folder_ / "new"));
  // This must come before the proper run, which writes to the same a.ast that the first case
  // named.
  EXPECT_FALSE(fs::exists(folder_ / "a.ast"));
  // Asked properly, it packs.
  EXPECT_EQ(Run(packer, "'" + source.string() + "' '" + (folder_ / "a.ast").string() + "'").status, 0);
  EXPECT_TRUE(fs::exists(folder_ / "a.ast"));
}

}  // namespace
