/*
 * Runs the whole entry against a local platform server and checks what arrives there: error
 * uploads and the install and login-view tracking requests. The server's config reply sets the
 * upload switch, the tests log errors or call the entry, and stepping the world moves the queued
 * work forward. Since posts run concurrently, the tests wait for the shared tasks or for the
 * expected number of requests before they count, and sort where the order of arrival is open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/versions/commons.h"
#include "client/shell/entry/entry_test_support.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/shell/tracking/error_upload_gate.h"
#include "client/shell/tracking/tracking_request.h"
#include "engine/app/system_info.h"

namespace {

using hx::testing::EncipheredReply;
using hx::testing::PlatformTestServer;
using TemplatePlugins::Log::LogManager;

// The fields of an error report's form text (its values hold no "&" in these tests).
std::map<std::string, std::string> FormFields(const std::string& body) {
  std::map<std::string, std::string> fields;
  const std::string text = PlatformTestServer::FormText(body);
  size_t start = 0;
  for (;;) {
    const size_t amp = text.find('&', start);
    const std::string pair = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    // Splits at the first "=", so a value may itself contain that sign.
    fields[pair.substr(0, pair.find('='))] = pair.substr(pair.find('=') + 1);
    if (amp == std::string::npos) return fields;
    start = amp + 1;
  }
}

std::vector<std::string> ReportsStartingWith(PlatformTestServer& server, const std::string& prefix) {
  std::vector<std::string> found;
  // Filters by the start of the error text, so that unrelated errors the entry uploads in the same
  // run do not disturb the counts.
  for (const std::string& body : server.Uploads()) {
    const std::string errorCon = FormFields(body)["ErrorCon"];
    if (errorCon.rfind(prefix, 0) == 0) found.push_back(errorCon);
  }
  return found;
}

size_t LogLinesWith(const std::string& fragment) {
  const auto recent = engine::EngineLog::Recent();
  return static_cast<size_t>(std::count_if(recent.begin(), recent.end(), [&](const engine::LogMessage& m) {
    return m.condition.find(fragment) != std::string::npos;
  }));
}

class EntryReportsTest : public hx::testing::EntryTest {
 protected:
  void SetUp() override {
    // The base class prepares the test world first; then both routes are pointed at this fixture's
    // server, before a test creates its entry.
    EntryTest::SetUp();
    Route(server_.port(), server_.port());
  }
  PlatformTestServer server_;
};

TEST_F(EntryReportsTest, LoggedErrorsFromAnyThreadAreUploadedOnceEncipheredAndRedacted) {
  // The reply keeps the upload switch (bit 37 of word 0) on.
  server_.SetConfigReply(EncipheredReply(R"({"data":{"dwUpdate":1,"hideContent":"-1"}})"));
  auto entry = CreateEntry();
  Step(3);
  const std::string key = CommonVariable::DESStringKey();
  // Logs from another thread to exercise the threaded callback. The join puts both messages in the
  // queue before the world is stepped again, so they meet as duplicates.
  std::thread([&] {
    LogManager::GetInstance().error("fish broke with {0}", key);
    LogManager::GetInstance().error("fish broke with {0}", key);
  }).join();
  ASSERT_TRUE(StepUntilSharedTasksEnd());

  const auto reports = ReportsStartingWith(server_, "fish broke");
  ASSERT_EQ(reports.size(), 1u) << "the same text twice is sent once";
  EXPECT_EQ(reports[0].find(key), std::string::npos);
  // The marker stands where the key was logged and gives its length, 8 bytes in the test settings.
  EXPECT_EQ(reports[0].rfind("fish broke with [redacted 8 bytes", 0), 0u) << reports[0];
  // The newline comes from TextOf, which puts one between message and trace; the time suffix is
  // added after that.
  EXPECT_NE(reports[0].find("\n - time:(00:00:00)"), std::string::npos) << reports[0];
  for (const std::string& body : server_.Uploads()) {
    auto fields = FormFields(body);
    // Other errors may have been uploaded too, and their fields are not the subject here.
    if (fields["ErrorCon"].rfind("fish broke", 0) != 0) continue;
    EXPECT_EQ(fields["Action"], "setGameError");
    EXPECT_EQ(fields["KindID"], "8");
    EXPECT_EQ(fields["ditch"], "0");
    EXPECT_EQ(fields["version"], Commons::version()) << "the version the client holds: the first launch's copy set it";
    // Four digits for the year and two for each of the other five parts make 14.
    EXPECT_EQ(fields["sendTimes"].size(), 14u);
    EXPECT_EQ(fields["imei"], entry->_game->machine_id_md5_raw);
  }
}

TEST_F(EntryReportsTest, AReplyWithoutTheUploadBitStopsLoggedErrorsButNotSendErrorMessage) {
  // Without "hideContent" in the reply the upload switch is off.
  server_.SetConfigReply(EncipheredReply(R"({"data":{"dwUpdate":1}})"));
  auto entry = CreateEntry();
  Step(3);
  ASSERT_TRUE(StepUntil([&] { return entry->dui != nullptr; }));
  LogManager::GetInstance().error("quiet error");
  // Takes the direct way past the log filter, so it must arrive although the logged error before
  // it does not.
  entry->SendErrorMessage("asked by the scripts");
  ASSERT_TRUE(StepUntilSharedTasksEnd());
  EXPECT_TRUE(ReportsStartingWith(server_, "quiet error").empty());
  EXPECT_EQ(ReportsStartingWith(server_, "asked by the scripts").size(), 1u);
  EXPECT_EQ(FormFields(server_.Uploads().back())["imei"], entry->_game->machine_id_md5_raw);
}

TEST_F(EntryReportsTest, ABurstOfDistinctErrorsStartsAFewUploadsASecondAndDropsWhatOverflows) {
  server_.SetConfigReply(EncipheredReply(R"({"data":{"dwUpdate":1,"hideContent":"-1"}})"));
  auto entry = CreateEntry();
  Step(3);
  ASSERT_TRUE(StepUntil([&] { return entry->dui != nullptr; }));
  // Uploads left over from the start must be finished before the baseline is counted.
  ASSERT_TRUE(StepUntilSharedTasksEnd());
  // Time stands still from here but for seconds stepped by hand, so each count belongs to one second.
  SetFrameDelta(1.0);
  Step();
  SetFrameDelta(0);
  const size_t before = server_.Uploads().size();
  // All 200 are logged before the next step, so they reach the gate together in one frame.
  for (int i = 0; i < 200; ++i) LogManager::GetInstance().error("burst {0}", i);
  size_t sent = before;
  Step();  // the frame of the burst starts the first few
  std::vector<size_t> perSecond;
  for (;;) {
    // The clock does not advance while the posts finish, so waiting here cannot let a further
    // batch start.
    ASSERT_TRUE(StepUntilSharedTasksEnd());
    const size_t now = server_.Uploads().size();
    perSecond.push_back(now - sent);
    sent = now;
    // The first second without an upload means the gate is empty; its 0 stays in the list and is
    // expected below.
    if (perSecond.back() == 0) break;
    // A little more than the window's length, so the previous batch has clearly left it and three
    // places are free.
    SetFrameDelta(1.01);
    Step();  // a frame a little over a second later starts the next few
    SetFrameDelta(0);
  }
  // 16 waited (the rest were dropped at once) and left three a second: 3, 3, 3, 3, 3, 1, then nothing.
  std::vector<size_t> expected;
  // Derived from the gate's constants, so the expectation follows if the limits change.
  for (size_t left = ErrorUploadGate::kMaxWaiting; left > 0; left -= std::min(left, ErrorUploadGate::kPerSecond)) {
    expected.push_back(std::min(left, ErrorUploadGate::kPerSecond));
  }
  expected.push_back(0);
  EXPECT_EQ(perSecond, expected);
  const auto reports = ReportsStartingWith(server_, "burst ");
  ASSERT_EQ(reports.size(), ErrorUploadGate::kMaxWaiting);
  // The first ones of the burst, whatever order the concurrent posts arrived in.
  std::vector<int> numbers;
  // Skips the six characters of "burst "; stoi then stops at the first character that is not a
  // digit.
  for (const std::string& report : reports) numbers.push_back(std::stoi(report.substr(6)));
  std::sort(numbers.begin(), numbers.end());
  // The sorted numbers must be 0 to 15: when the queue is full the gate drops the newcomers and
  // not the texts already waiting.
  for (size_t i = 0; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], static_cast<int>(i));
}

// Two runs of the app on one installation (one preference store): the first hand-over tracks the install
// and the first login view, every later one tracks nothing.
TEST_F(EntryReportsTest, TrackingIsSentOncePerInstallation) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto root = std::filesystem::temp_directory_path() / ("hx-tracking-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  // Starts the app afresh as a new process would: statics are reset and the old world is gone
  // before the new one opens. The root directory is the part that carries over, and with it the
  // stored preferences that tell a first run from a later one.
  auto startRun = [&] {
    hx::testing::ResetShellStatics();
    world_.reset();
    engine::WorldOptions options;
    options.root = root;
    world_ = std::make_unique<engine::World>(std::move(options));
    hx::BuildSettings::Load(hx::testing::TestSettingsFile());
    CommonVariable::ResetStatics();
    RegisterHost({});
    Route(server_.port(), server_.port());
    BaseConfig::debugOutPut = true;
    // The tracking tasks are counted by the lines they log, so the level has to let those lines
    // through.
    LogManager::GetInstance().setLogLevel(LogManager::LOGLEVEL::INFO);
    auto entry = CreateEntry();
    LogManager::GetInstance().setLogLevel(LogManager::LOGLEVEL::INFO);  // the entry set its own level
    return entry;
  };

  auto entry = startRun();
  entry->CallBackLogin();
  ASSERT_TRUE(server_.WaitForTracks(2));
  const std::string device = world().systemInfo().deviceUniqueIdentifier();
  const std::string check = TrackingRequest::CheckValue(0, 4, device, hx::BuildSettings::Get().trackingSalt);
  // Spells out the value by hand: the market 0, the platform 4 and the device joined with
  // underscores, then the salt, all put through MD5.
  EXPECT_EQ(check, TemplatePlugins::Utility::OstavEngineHelperFunc::GetMD5Raw(
                       "0_4_" + device + hx::BuildSettings::Get().trackingSalt));
  auto tracks = server_.Tracks();
  // The two requests may arrive in either order; sorted, "installtrack" comes before
  // "reachlogintrack".
  std::sort(tracks.begin(), tracks.end());
  EXPECT_EQ(tracks, (std::vector<std::string>{
                        "/gametrack?method=installtrack&market=0&platform=4&mac=" + device + "&check=" + check,
                        "/gametrack?method=reachlogintrack&market=0&platform=4&mac=" + device + "&check=" + check}));
  EXPECT_EQ(LogLinesWith("GetHttpRequest4Installed - check - " + check), 1u);
  entry->CallBackLogin();  // a second hand-over in the same run
  // Still one line of each kind: the second hand-over started no further tracking task.
  EXPECT_EQ(LogLinesWith("GetHttpRequest4Installed - check - "), 1u);
  EXPECT_EQ(LogLinesWith("GetHttpRequest4InLoginView - check - "), 1u);

  // The second run on the same root, where the stored flags already say that install and first
  // login have been tracked.
  entry = startRun();
  entry->CallBackLogin();
  // No tracking task started at all, so nothing can be on its way.
  EXPECT_EQ(LogLinesWith("GetHttpRequest4Installed - check - "), 0u);
  EXPECT_EQ(LogLinesWith("GetHttpRequest4InLoginView - check - "), 0u);
  EXPECT_FALSE(CustPlayerPrefs::isInstalling());
  EXPECT_FALSE(CustPlayerPrefs::isFirstLogin());
  // The server outlives both runs, so these are the two requests of the first one.
  EXPECT_EQ(server_.Tracks().size(), 2u);

  // The world works inside the root directory, so it is taken down before the directory is
  // removed.
  hx::testing::ResetShellStatics();
  world_.reset();
  std::filesystem::remove_all(root);
}

}  // namespace
