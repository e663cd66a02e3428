// scripts/run-player as a user meets its failures, each with its exit status and a message naming it,
// and the player run as a phone: on the build as it is (--no-build), against demo servers the run or the
// test starts on loopback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command_test_util.h"
#include "demo_server_process.h"
#include "port_holder.h"

namespace {

namespace fs = std::filesystem;
using demo::testing::DemoServerProcess;
using hx::testing::RunPlayer;
using hx::testing::RunShell;
using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kBuild = HX_BUILD_DIR;

// A fresh folder, removed at the end unless the test failed.
class Folder {
 public:
  explicit Folder(const std::string& name) {
    std::random_device random;
    path_ = fs::temp_directory_path() / ("hx-" + name + "-" + std::to_string(random()));
    fs::create_directories(path_);
  }
  ~Folder() {
    if (!::testing::Test::HasFailure()) fs::remove_all(path_);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string Common(const fs::path& work) {
  return "--no-build --plain --build-dir " + Quoted(kBuild) + " --work " + Quoted(work);
}

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
  }
  return lines;
}

// The demo's first scene with another build version: the server's own, so the start-up makes no update.
fs::path SceneWithVersion(const Folder& folder, const std::string& version) {
  const fs::path file = folder / "scene.json";
  std::ofstream(file) << nlohmann::json{{"GlobalConfig", {{"dynamicLoad", true}}},
                                         {"HxGameEntry", {{"strBuildVersion", version}, {"reversion", "1"}}}};
  return file;
}

// The update area a run cannot use: a closed port refuses; another program on the port closes every
// connection without a word of TLS.
enum class BadUpdateArea { Refused, AnotherProgram };

class RunPlayerUpdateAreaTest : public ::testing::TestWithParam<BadUpdateArea> {};

TEST_P(RunPlayerUpdateAreaTest, AnUpdateThatCannotReachItsServerFailsTheRunNamingTheVersion) {
  std::optional<demo::testing::PortHolder> holder;
  int port = 0;
  if (GetParam() == BadUpdateArea::AnotherProgram) {
    holder.emplace(/*closing=*/true);
    port = holder->port();
  } else {
    port = demo::testing::PortHolder().port();  // free again once the holder is gone
  }
  DemoServerProcess servers({"--update-port", std::to_string(port)});
  ASSERT_TRUE(servers.Ready()) << servers.Errors();
  const Folder work("run-player-update");
  const auto outcome =
      RunPlayer(Common(work.path()) + " --settings " + Quoted(servers.clientSettings()), work / "output.txt");
  EXPECT_EQ(outcome.status, 1) << outcome.output;
  EXPECT_THAT(outcome.output, HasSubstr("update: did not reach the server's version 1.00.0.0001 (the client holds "
                                        "1.00.0.0)"));
  EXPECT_THAT(outcome.output, HasSubstr("run-player: the update did not reach the server's version 1.00.0.0001: "
                                        "the client holds 1.00.0.0"));
  // The rest of the start-up went on: only the update is named.
  EXPECT_THAT(outcome.output, Not(HasSubstr("login view")));
  EXPECT_THAT(outcome.output, HasSubstr("run-player: logs in " + (work / "run").string()));
}

INSTANTIATE_TEST_SUITE_P(Both, RunPlayerUpdateAreaTest,
                         ::testing::Values(BadUpdateArea::Refused, BadUpdateArea::AnotherProgram),
                         [](const auto& info) {
                           return info.param == BadUpdateArea::Refused ? "Refused" : "AnotherProgram";
                         });

TEST(RunPlayerFailures, ScriptsThatDoNotReachTheLoginViewFailTheRun) {
  const Folder work("run-player-login-view");
  // The player stops itself after its first frame, long before the scripts could open the login view.
  const auto outcome = RunPlayer(Common(work.path()) + " --timeout 0.001", work / "output.txt");
  EXPECT_EQ(outcome.status, 1) << outcome.output;
  EXPECT_THAT(outcome.output, HasSubstr("run-player: the scripts did not reach the login view"));
  EXPECT_THAT(outcome.output, Not(HasSubstr("conversation")));
}

TEST(RunPlayerFailures, AConversationThatDoesNotFinishFailsTheRun) {
  // The chat server takes the scripts' join and never answers it, so the scripts wait for it until the
  // player stops itself; the login view came long before.
  DemoServerProcess servers({"--update-port", std::to_string(demo::testing::PortHolder().port()), "--silent", "chat"});
  ASSERT_TRUE(servers.Ready()) << servers.Errors();
  const Folder work("run-player-conversation");
  const auto outcome = RunPlayer(Common(work.path()) + " --settings " + Quoted(servers.clientSettings()) +
                                     " --scene " + Quoted(SceneWithVersion(work, "1.00.0.1")) + " --timeout 30",
                                 work / "output.txt");
  EXPECT_EQ(outcome.status, 1) << outcome.output;
  EXPECT_THAT(outcome.output,
              HasSubstr("run-player: the conversation did not finish: the scripts did not quit within 30 s"));
  EXPECT_THAT(outcome.output, Not(HasSubstr("login view")));
  EXPECT_THAT(outcome.output, Not(HasSubstr("the update did not reach")));
}

TEST(RunPlayerFailures, ASecondRunOfAWorkFolderSaysSoAndTouchesNothing) {
  const Folder work("run-player-lock");
  fs::create_directories(work / "run");
  std::ofstream(work / "run" / "player.log") << "the first run's log";
  // The first run holds the folder's lock as run-player does.
  const int lock = ::open((work / "run.lock").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
  std::ofstream(work / "run.lock") << "4242\n";
  const auto outcome = RunPlayer(Common(work.path()), work / "output.txt");
  ::close(lock);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_THAT(outcome.output, HasSubstr("run-player: the work folder " + work.path().string() +
                                        " is in use by another run (process 4242)"));
  std::ifstream log(work / "run" / "player.log");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}), "the first run's log");
}

TEST(RunPlayerFailures, ABadScreenshotPathIsRefusedBeforeAnythingRuns) {
  const Folder work("run-player-screenshot");
  const std::string missing = (work / "no/such/folder").string();
  const auto run = RunPlayer(Common(work.path()) + " --screenshot " + Quoted(missing + "/login.png"), work / "out.txt");
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.output, HasSubstr("run-player: --screenshot: the folder '" + missing + "' does not exist"));
  EXPECT_FALSE(fs::exists(work / "run"));
  // The player itself refuses it the same way, before it starts the game.
  const auto player = RunShell(Quoted(kBuild / "apps/player/hxplayer") + " --settings " +
                                   Quoted(fs::path(HX_SOURCE_DIR) / "demo/settings/build_settings.json") +
                                   " --screenshot " + Quoted(missing + "/login.png"),
                               work / "player.txt");
  EXPECT_EQ(player.status, 2);
  EXPECT_THAT(player.output, HasSubstr("hxplayer: --screenshot: the folder '" + missing + "' does not exist"));
}

TEST(RunPlayerFailures, AFailingPlayersOwnMessageComesFirst) {
  const Folder work("run-player-own-message");
  const fs::path scene = work / "scene.json";
  std::ofstream(scene) << "[1, 2]";
  const auto outcome = RunPlayer(Common(work.path()) + " --scene " + Quoted(scene), work / "output.txt");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.output, HasSubstr("run-player: the player failed (exit 1): hxplayer: --scene: '" +
                                        scene.string() + "' is not a JSON object"));
}

// A start-up without its launch bundle cannot go on: it ends with the cause after the stall time. Without
// its text table it goes on with the built-in texts and names the missing file. A report (written, or not
// writable) changes neither outcome.
TEST(PlayerStartUp, AMissingFileEndsOrIsNamedAndTheReportChangesNothing) {
  // The build is the server's version: no update, so the update area is never asked.
  DemoServerProcess servers({"--update-port", std::to_string(demo::testing::PortHolder().port())});
  ASSERT_TRUE(servers.Ready()) << servers.Errors();
  const Folder folder("player-missing-file");
  const fs::path scene = SceneWithVersion(folder, "1.00.0.1");
  const struct {
    const char* missing;
    int status;
    std::vector<std::string> messages;
  } starts[] = {
      {"loadresources/dynamic/launch/launchviewsdk.ast", 3,
       {"hxplayer: the start-up stalled: nothing moved for 2 s (COPYFILES 100 %",
        "the last error logged: LaunchView: cannot load the bundle loadresources/dynamic/launch/launchviewsdk.ast"}},
      {"loadresources/table/pkwz_localtext_eng.csv", 0,
       {"读取文件[LoadResources/table/pkwz_localtext_eng.csv]出异常了哦：the file is missing or cannot be read",
        "[demo] conversation done"}},
  };
  for (const auto& start : starts) {
    const fs::path package = folder / "package";
    fs::remove_all(package);
    fs::copy(kBuild / "demo/package", package, fs::copy_options::recursive);
    fs::remove(package / start.missing);
    // A package without the file does not list it either.
    std::ifstream listed(kBuild / "demo/package/filelist.list");
    std::ofstream list(package / "filelist.list", std::ios::trunc | std::ios::binary);
    for (std::string line; std::getline(listed, line);) {
      if (line != start.missing) list << line << '\n';
    }
    list.close();
    for (const std::string& report :
         std::vector<std::string>{"", (folder / "report.jsonl").string(), (folder / "none/report.jsonl").string()}) {
      SCOPED_TRACE(std::string(start.missing) + " report '" + report + "'");
      fs::remove_all(folder / "data");
      std::string command = Quoted(kBuild / "apps/player/hxplayer") + " --settings " + Quoted(servers.clientSettings()) +
                            " --package " + Quoted(package) + " --data " + Quoted(folder / "data") + " --profile " +
                            Quoted(fs::path(HX_SOURCE_DIR) / "demo/native/desktop_profile.json") + " --scene " +
                            Quoted(scene) + " --stall-seconds 2 --max-seconds 120";
      if (!report.empty()) command += " --report " + Quoted(report);
      const auto outcome = RunShell(command, folder / "output.txt");
      EXPECT_EQ(outcome.status, start.status) << outcome.output;
      for (const std::string& message : start.messages) EXPECT_THAT(outcome.output, HasSubstr(message));
    }
  }
}

// The player as a phone: the phone's package (tables scrambled), its update area and its data folder.
class RunPlayerPlatformTest : public ::testing::TestWithParam<std::string> {};

TEST_P(RunPlayerPlatformTest, TheDemoRunsEndToEndAsAPhone) {
  const std::string platform = GetParam();
  const Folder work("run-player-" + platform);
  // --verbose passes the system's debug output on: the channel configuration is logged only then.
  const auto outcome = RunPlayer(Common(work.path()) + " --platform " + platform + " --verbose --keep",
                                 work / "output.txt");
  ASSERT_EQ(outcome.status, 0) << outcome.output;
  EXPECT_THAT(outcome.output, HasSubstr("(as " + platform + ")"));
  EXPECT_THAT(outcome.output, HasSubstr("update: reached the server's version"));
  std::ifstream errors(work / "run/player.err");
  EXPECT_THAT(std::string(std::istreambuf_iterator<char>(errors), {}), HasSubstr("渠道初始化信息"));
  const auto updates = ReadLines(work / "update-server/access.jsonl");
  ASSERT_FALSE(updates.empty());
  for (const auto& u : updates) {
    EXPECT_EQ(u["uri"].get<std::string>().rfind("/update/" + platform + "/", 0), 0u) << u["uri"];
    EXPECT_EQ(u["status"], 200) << u["uri"];
  }
  // The updated text table arrived scrambled and was read: the greeting is the updated one.
  nlohmann::json login;
  for (const auto& line : ReadLines(work / "servers/requests.jsonl")) {
    if (line.value("server", "") == "login" && line.value("dir", "") == "in") login = line["body"];
  }
  EXPECT_EQ(login["greeting"], "Welcome back to the reef: the tide brought news!");
  EXPECT_EQ(login["version"], "1.00.0.1");
  // Each phone keeps its data where the platform does.
  const fs::path data = platform == "Android" ? work / "data/persistent" : work / "data/cache/com.reefdemo.fish";
  EXPECT_TRUE(fs::exists(data / "version.config")) << data;
  EXPECT_TRUE(fs::exists(data / "loadresources/table/pkwz_localtext_eng.et")) << data;
}

INSTANTIATE_TEST_SUITE_P(Phones, RunPlayerPlatformTest, ::testing::Values("Android", "iPhone"),
                         [](const auto& info) { return info.param; });

}  // namespace
