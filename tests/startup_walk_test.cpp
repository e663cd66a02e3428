// The run command end to end, headless: scripts/run-player on the built demo, against the demo servers
// it starts on loopback, run twice (the first keeps its data folder, the second starts from it). What
// the servers saw, the data folder and the player's report are checked afterwards. Every wait is the
// harness's: it returns once the demo's scripts ended their conversation and the player quit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/core/crypto/digest.h"
#include "client/core/files/file_list_line.h"
#include "command_test_util.h"
#include "design_pixels.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using hx::testing::Outcome;
using hx::testing::RunPlayer;

std::vector<json> ReadLines(const fs::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(json::parse(line));
  }
  return lines;
}

std::vector<json> Where(const std::vector<json>& lines, const std::string& key, const std::string& value) {
  std::vector<json> out;
  for (const auto& line : lines) {
    if (line.contains(key) && line[key] == value) out.push_back(line);
  }
  return out;
}

// Whether `pid` is a demo server still running (a free or reused process id is not).
bool DemoServerRunning(int pid) {
  std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
  const std::string text((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
  return pid > 0 && text.find("demo-server") != std::string::npos;
}

// What one run left behind, copied before the next run replaces it.
struct RunRecord {
  Outcome outcome;
  std::vector<json> requests;  // the demo servers' log
  std::vector<json> updates;   // the update area's access log
  std::vector<json> report;    // the player's report
  json ready;                  // the servers' ready file (ports, pid)
  std::map<std::string, std::string> dataMd5;  // data folder: relative path -> MD5, after the run
  std::string dataVersion;                     // the data folder's "version.config"
  bool dataKept = false;

  // The player reached the login view.
  bool walked() const {
    for (const auto& line : report) {
      if (line["event"] == "milestone" && line["name"] == "OpenLoginView") return true;
    }
    return false;
  }
};

// The writable data folder of the Linux player: its persistent folder + the application identifier.
fs::path DataFolder(const fs::path& work) { return work / "data/persistent/com.reefdemo.fish"; }

RunRecord Record(Outcome outcome, const fs::path& work) {
  RunRecord record;
  record.outcome = std::move(outcome);
  record.requests = ReadLines(work / "servers/requests.jsonl");
  record.updates = ReadLines(work / "update-server/access.jsonl");
  record.report = ReadLines(work / "run/report.jsonl");
  std::ifstream ready(work / "servers/servers.json");
  record.ready = json::parse(ready, nullptr, false);
  record.dataKept = fs::exists(work / "data.kept");
  const fs::path data = DataFolder(work);
  std::ifstream version(data / "version.config");
  record.dataVersion.assign(std::istreambuf_iterator<char>(version), std::istreambuf_iterator<char>());
  if (fs::is_directory(data)) {
    for (const auto& item : fs::recursive_directory_iterator(data)) {
      if (!item.is_regular_file()) continue;
      record.dataMd5[item.path().lexically_relative(data).generic_string()] =
          TemplatePlugins::Utility::Crypto::Digest::Md5OfFile(item.path()).md5;
    }
  }
  return record;
}

std::vector<std::string> Uris(const std::vector<json>& updates) {
  std::vector<std::string> uris;
  for (const auto& u : updates) uris.push_back(u["uri"].get<std::string>());
  return uris;
}

TEST(RunPlayerOptions, BadValuesAreNamedOnStderrAndExitTwo) {
  const fs::path output = fs::temp_directory_path() / ("hx-run-player-options-" + std::to_string(::getpid()));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--frames abc", "--frames: 'abc'"},    {"--frames 10abc", "--frames: '10abc'"},
      {"--frames 0", "--frames: '0'"},        {"--seconds nan", "--seconds: 'nan'"},
      {"--seconds -1", "--seconds: '-1'"},    {"--fps 1001", "--fps: '1001'"},
      {"--timeout inf", "--timeout: 'inf'"},  {"--frames", "--frames: a value is missing"},
      {"--bogus", "unknown option '--bogus'"}, {"--frames 5 --seconds 2", "--frames and --seconds exclude each other"}};
  for (const auto& [arguments, message] : cases) {
    const Outcome outcome = RunPlayer("--no-build " + arguments, output);
    EXPECT_EQ(outcome.status, 2) << arguments;
    EXPECT_THAT(outcome.output, ::testing::HasSubstr("run-player: " + message)) << arguments;
  }
  fs::remove(output);
}

void ExpectBothRunsEndWellAndStopEverythingTheyStarted(const RunRecord& first, const RunRecord& second,
                                                       const fs::path& work) {
  for (const RunRecord* run : {&first, &second}) {
    SCOPED_TRACE(run == &first ? "first run" : "second run");
    ASSERT_EQ(run->outcome.status, 0) << run->outcome.output;
    EXPECT_THAT(run->outcome.output, ::testing::HasSubstr("run-player: summary"));
    EXPECT_THAT(run->outcome.output, ::testing::HasSubstr("update: reached the server's version 1.00.0.0001"));
    EXPECT_THAT(run->outcome.output, ::testing::HasSubstr("run-player: logs in " + (work / "run").string()));
    const auto server = Where(run->requests, "kind", "server");
    ASSERT_EQ(server.size(), 2u) << run->outcome.output;
    EXPECT_EQ(server.front()["event"], "listening");
    EXPECT_EQ(server.back()["event"], "stopped");
    EXPECT_FALSE(DemoServerRunning(run->ready.value("pid", 0))) << "the demo server outlived its run";
  }
  EXPECT_TRUE(first.dataKept);
  EXPECT_FALSE(second.dataKept);
  EXPECT_FALSE(fs::exists(work / "data")) << "the second run, without --keep, leaves no data folder";
}

void ExpectServersSawTheStartUpInOrderWithoutAStorm(const RunRecord& first) {
  const auto http = Where(first.requests, "kind", "http");
  ASSERT_FALSE(http.empty());
  EXPECT_EQ(http.front()["action"], "config");
  EXPECT_EQ(Where(http, "action", "config").size(), 1u);
  for (const std::string tracking : {"installtrack", "reachlogintrack"}) {
    const auto sent = Where(http, "action", tracking);
    ASSERT_EQ(sent.size(), 1u) << tracking;
    EXPECT_EQ(sent[0]["checkValid"], true) << tracking;
  }
  EXPECT_THAT(Where(http, "action", "unreadable"), IsEmpty());
  EXPECT_THAT(Where(http, "action", "unknown"), IsEmpty());
  EXPECT_LT(http.size(), 40u) << "a request storm";
  // The update area: both lists, then exactly the files the update changed or added.
  const auto uris = Uris(first.updates);
  ASSERT_GE(uris.size(), 2u);
  EXPECT_EQ(uris[0], "/update/StandaloneWindows/filelist.config");
  EXPECT_EQ(uris[1], "/update/StandaloneWindows/pfilelist.config");
  std::vector<std::string> files(uris.begin() + 2, uris.end());
  std::sort(files.begin(), files.end());
  EXPECT_THAT(files, ElementsAre("/update/StandaloneWindows/loadresources/luafiles64/demorevision.lua.ast",
                                 "/update/StandaloneWindows/loadresources/notice/empty.txt",
                                 "/update/StandaloneWindows/loadresources/table/pkwz_localtext_eng.csv",
                                 "/update/StandaloneWindows/loadresources/table/pkwz_params.csv"));
  for (const auto& u : first.updates) EXPECT_EQ(u["status"], 200) << u["uri"];
}

void ExpectDataFolderHoldsEveryFileOfTheUpdateWithItsMd5(const RunRecord& first) {
  std::ifstream list(fs::path(HX_BUILD_DIR) / "demo/cdn/update/StandaloneWindows/filelist.config");
  int files = 0;
  for (std::string line; std::getline(list, line);) {
    std::string path, md5, versionCode;
    int64_t length = 0;
    ASSERT_TRUE(CommonVariableFileList::GetFileMD5(line, path, md5, length, versionCode)) << line;
    ++files;
    const auto found = first.dataMd5.find(path);
    ASSERT_NE(found, first.dataMd5.end()) << path;
    EXPECT_EQ(found->second, md5) << path;
  }
  EXPECT_GT(files, 10);
  EXPECT_EQ(first.dataVersion, "1.00.0.1");
}

void ExpectTheScriptedMessagesFromTheUpdatedScripts(const RunRecord& first) {
  const auto tcp = Where(first.requests, "kind", "tcp");
  std::vector<std::string> in;
  std::vector<int> gameTokens;
  json login;
  for (const auto& frame : Where(tcp, "dir", "in")) {
    in.push_back(frame["server"].get<std::string>() + " " + std::to_string(frame["main"].get<int>()) + "." +
                 std::to_string(frame["sub"].get<int>()));
    if (frame["server"] != "chat") gameTokens.push_back(frame["token"].get<int>());
    if (frame["server"] == "login") login = frame["body"];
  }
  std::vector<std::string> sorted = in;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_THAT(sorted, ElementsAre("chat 3.1", "game 2.1", "game 2.4", "login 1.1"));
  // One game network sends to the login and then the game server: its tokens follow each other.
  ASSERT_EQ(gameTokens.size(), 3u);
  EXPECT_EQ((gameTokens[1] - gameTokens[0] + 65536) % 65536, 1);
  EXPECT_EQ((gameTokens[2] - gameTokens[1] + 65536) % 65536, 1);
  // Revision 2 of the scripts and the updated text table came with the update.
  EXPECT_EQ(login["revision"], 2);
  EXPECT_EQ(login["greeting"], "Welcome back to the reef: the tide brought news!");
  EXPECT_EQ(login["version"], "1.00.0.1");
}

// The version rule: the kept folder holds the server's version already, so the second start compares
// equal versions and makes no update at all, not even the list requests.
void ExpectASecondRunFromTheKeptFolderMakesNoUpdate(const RunRecord& second) {
  EXPECT_THAT(Uris(second.updates), IsEmpty());
  const auto http = Where(second.requests, "kind", "http");
  EXPECT_EQ(Where(http, "action", "config").size(), 1u);
  EXPECT_THAT(Where(http, "action", "installtrack"), IsEmpty());
  EXPECT_THAT(Where(http, "action", "reachlogintrack"), IsEmpty());
  json login;
  for (const auto& frame : Where(second.requests, "kind", "tcp")) {
    if (frame["server"] == "login" && frame["dir"] == "in") login = frame["body"];
  }
  EXPECT_EQ(login["revision"], 2) << "the updated scripts stayed in the data folder";
  EXPECT_EQ(login["version"], "1.00.0.1");
}

// Each run reached the login view through the actions of the start-up, in their order.
void ExpectTheReportNamesTheStartUp(const RunRecord& run, bool cold) {
  std::vector<std::string> milestones;
  for (const auto& line : Where(run.report, "event", "milestone")) milestones.push_back(line["name"]);
  EXPECT_THAT(milestones, ElementsAre("CallBackLogin", "ScriptsReady", "OpenLoginView")) << run.outcome.output;
  const auto exit = Where(run.report, "event", "exit");
  ASSERT_EQ(exit.size(), 1u);
  EXPECT_EQ(exit[0]["quit"], true) << "the scripts ended their conversation";
  std::vector<std::string> reached;
  for (const auto& line : Where(run.report, "event", "progress")) {
    if (line["percent"] == 100) reached.push_back(line["action"]);
  }
  if (cold) {
    EXPECT_THAT(reached, ::testing::IsSupersetOf({"COPYFILES", "CHECKUPDATE", "UPDATE", "INITLUA", "LOADRES"}));
  } else {
    EXPECT_THAT(reached, ::testing::IsSupersetOf({"CHECKUPDATE", "INITLUA", "LOADRES"}));
  }
}

// What the first run's screenshot and log show: the login screen while it was up, then the game scene.
struct RunScreenShot {
  std::optional<hx::testing::DesignPixels> pixels;
  fs::perms mode = fs::perms::none;
  std::string log;  // the player's log
};

RunScreenShot ReadRunScreenShot(const fs::path& png, const fs::path& log) {
  RunScreenShot shot;
  shot.pixels = hx::testing::DesignPixels::Read(png);
  if (fs::exists(png)) shot.mode = fs::status(png).permissions();
  std::ifstream text(log);
  shot.log.assign(std::istreambuf_iterator<char>(text), std::istreambuf_iterator<char>());
  return shot;
}

// The login screen moved while it was up, before the game scene took its place: its gold on its way to its
// target, its countdown counting.
void ExpectTheLoginScreenMovedBeforeTheGameScene(const RunScreenShot& shot) {
  std::smatch match;
  ASSERT_TRUE(std::regex_search(shot.log, match, std::regex("login screen: coins 'Gold (\\d+)', countdown '02:0(\\d)'")))
      << shot.log;
  EXPECT_GT(std::stoll(match[1]), 0);
  EXPECT_LT(std::stoll(match[1]), 9876543);
  EXPECT_LT(std::stoi(match[2]), 5);
  EXPECT_LT(shot.log.find("login screen: coins"), shot.log.find("game scene shown")) << shot.log;
}

// The game scene as the demo's templates and its script lay it out (the design is the 1280 × 720 screen, its
// origin in the middle): the sea, the coin counter, the Fire button and the short list where the template
// puts them, and each fish, with its label 44 pixels above it, where the script's log says it stopped.
void ExpectTheGameSceneInTheScreenshot(const RunScreenShot& shot) {
  ASSERT_TRUE(shot.pixels) << "no screenshot of the design's size";
  EXPECT_EQ(shot.mode, fs::perms(0644));
  using engine::Color32;
  auto at = [&](int x, int y) { return shot.pixels->At(x, y); };
  auto count = [&](int x0, int y0, int x1, int y1, Color32 colour, bool white = false) {
    return shot.pixels->Count(x0, y0, x1, y1, colour, white);
  };
  const Color32 sea{20, 70, 110, 255}, coin{255, 208, 0, 255}, button{40, 160, 200, 255}, cell{60, 100, 160, 255};
  EXPECT_EQ(at(-630, 0), sea);
  EXPECT_EQ(at(630, 10), sea);
  EXPECT_GT(count(-624, 306, -596, 334, coin), 700) << "the counter's coin";
  EXPECT_GT(count(-590, 308, -440, 332, {}, true), 100) << "the counter";
  EXPECT_EQ(at(445, -325), button);
  EXPECT_GT(count(480, -315, 560, -285, {}, true), 60) << "the button's label";
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const int y = -250 - 40 * row;
    EXPECT_EQ(at(-592, y), cell) << "a cell of the list";
    EXPECT_GT(count(-540, y - 10, -420, y + 10, {}, true), 40) << "its text";
  }

  std::smatch match;
  ASSERT_TRUE(std::regex_search(shot.log, match, std::regex("game scene: coins '([^']*)', list '([^']*)'"))) << shot.log;
  EXPECT_EQ(match[1], "Coins 5050") << "rolled on to the gold of the catch";
  EXPECT_EQ(match[2], "clownfish - caught|grouper|reef shark");
  const std::vector<std::string> kinds = {"clownfish", "grouper", "reef shark"};
  const std::vector<Color32> colours = {{250, 120, 20, 255}, {60, 170, 60, 255}, {150, 100, 220, 255}};
  const std::regex fishLine(
      "game scene: fish (\\d) at (-?\\d+),(-?\\d+) \\(point (\\d+) of path (\\d+)\\) caught (true|false), label '([^']*)' "
      "at (-?\\d+),(-?\\d+)");
  int fish = 0;
  for (std::sregex_iterator it(shot.log.begin(), shot.log.end(), fishLine), end; it != end; ++it, ++fish) {
    const std::smatch& m = *it;
    const size_t i = std::stoul(m[1]) - 1;
    ASSERT_LT(i, kinds.size());
    SCOPED_TRACE(kinds[i]);
    const int x = std::stoi(m[2]), y = std::stoi(m[3]), labelX = std::stoi(m[8]), labelY = std::stoi(m[9]);
    EXPECT_GT(std::stoi(m[4]), 0) << "it swam along its path";
    EXPECT_EQ(m[5], std::vector<std::string>({"10001", "10002", "10050"})[i]) << "the path the server gave";
    const bool caught = m[6] == "true";
    EXPECT_EQ(caught, i == 0) << "the first fish is the one shot";
    EXPECT_EQ(m[7], kinds[i] + (caught ? " caught" : ""));
    EXPECT_EQ(labelX, x);
    EXPECT_EQ(labelY, y + 44) << "the label follows its fish";
    if (caught) {
      EXPECT_NE(at(x, y), colours[i]) << "faded out";
    } else {
      EXPECT_EQ(at(x, y), colours[i]);
    }
    EXPECT_GT(count(labelX - 60, labelY - 10, labelX + 60, labelY + 10, {}, true), 40) << "its label";
  }
  EXPECT_EQ(fish, 3);
}

// The one end-to-end run: the first run keeps its data folder, the second starts from it.
TEST(StartupWalk, TwoRunsAgainstTheDemoServers) {
  std::random_device random;
  const fs::path work = fs::temp_directory_path() / ("hx-startup-walk-" + std::to_string(random()));
  fs::create_directories(work);
  const std::string common = "--no-build --plain --build-dir '" HX_BUILD_DIR "' --work '" + work.string() + "'";
  const RunRecord first =
      Record(RunPlayer(common + " --keep --screenshot '" + (work / "game.png").string() + "'", work / "first.txt"), work);
  const RunScreenShot shot = ReadRunScreenShot(work / "game.png", work / "run/player.log");
  // A screenshot is output like any other: readable by others.
  EXPECT_EQ(fs::status(work / "game.png").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  const RunRecord second = Record(RunPlayer(common, work / "second.txt"), work);
  ExpectBothRunsEndWellAndStopEverythingTheyStarted(first, second, work);
  ASSERT_TRUE(first.walked() && second.walked()) << first.outcome.output;
  ExpectTheReportNamesTheStartUp(first, /*cold=*/true);
  ExpectTheReportNamesTheStartUp(second, /*cold=*/false);
  ExpectServersSawTheStartUpInOrderWithoutAStorm(first);
  ExpectDataFolderHoldsEveryFileOfTheUpdateWithItsMd5(first);
  ExpectTheScriptedMessagesFromTheUpdatedScripts(first);
  ExpectASecondRunFromTheKeptFolderMakesNoUpdate(second);
  ExpectTheLoginScreenMovedBeforeTheGameScene(shot);
  ExpectTheGameSceneInTheScreenshot(shot);
  if (!HasFailure()) fs::remove_all(work);
}

}  // namespace
