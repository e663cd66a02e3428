/*
 * Runs the update controller in a simulated engine world and compares its state, its prompts, the
 * files on disk and the saved version with what the reply calls for. The first group calls the
 * version check directly, with the reply placed in the static dui and no server. The second goes
 * through whole updates against a local fault server, whose Answer hands out what the test has put
 * in served_, and reads the outcome from the receiver's counters, the pending prompts and the
 * request log. Controller, prompts and reply are process-wide, so tests with several passes tear
 * down or reset between them. The last group repeats whole runs with the data folder on a tiny
 * file system.
 */
#include "client/update/controller/dynamic_download.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <map>
#include <set>

#include "client/core/prefs/cust_player_prefs.h"
#include "client/platform/device/device_interface.h"
#include "client/testing/hot_update_env.h"
#include "client/testing/update_test_servers.h"
#include "client/update/filelist/file_list_text.h"
#include "engine/app/application.h"
#include "engine/java/java_registry.h"
#include "native/host_classes.h"

namespace {

using hx::testing::FaultServer;
using STATE = DynamicDownload::STATE;
namespace fs = std::filesystem;

// --- The version rule, without a server: what the gate decides and where the check goes.

class VersionRuleTest : public hx::testing::HotUpdateTest {};

TEST_F(VersionRuleTest, TheRuleDecidesBetweenNothingResourcesAndThePackage) {
  const auto android = engine::RuntimePlatform::Android;
  const auto desktop = engine::RuntimePlatform::LinuxPlayer;
  const struct {
    const char* reply;
    // Values 1 and 2 lead to the package prompt on Android. Value 3 stops the update even though
    // its row offers newer resources.
    int32_t tras;
    int32_t upgradeDisabled;
    bool dynamicLoad;
    engine::RuntimePlatform platform;
    // Compared with Commons::Revision: "r2" against the client's "r1" asks for a package although
    // the versions are equal, "r1" asks for nothing, and an empty text plays no part.
    const char* updateinstall;
    bool needUpdate;
    STATE after;  // the state updateVersionCheck leaves (only looked at when needUpdate)
    // Whether a question is left waiting for the player. With tras 1 the desktop ends in
    // VERSION_CHECK_END without one, while Android stays in VERSION_CHECK until it is answered.
    bool prompt;
  } cases[] = {
      {"1.02.3.9", 0, 0, true, desktop, "", true, STATE::DOWNLOAD_FILELIST, false},
      {"1.02.3.9", 0, 0, false, desktop, "", false, STATE::NONE, false},
      {"1.02.3.4", 0, 0, true, desktop, "", false, STATE::NONE, false},
      {"1.01.9.9", 0, 0, true, desktop, "", false, STATE::NONE, false},
      {"1.03.0.0", 0, 1, true, android, "", false, STATE::NONE, false},
      {"1.03.0.0", 0, 0, true, android, "", true, STATE::DOWNLOAD_FILELIST, false},
      {"1.2", 0, 0, true, desktop, "", false, STATE::NONE, false},
      {"1.02.3.9", 3, 0, true, desktop, "", false, STATE::NONE, false},
      {"1.02.3.4", 1, 0, true, desktop, "", true, STATE::VERSION_CHECK_END, false},
      {"1.02.3.4", 1, 0, true, android, "", true, STATE::VERSION_CHECK, true},
      {"1.02.3.4", 2, 0, true, android, "", true, STATE::VERSION_CHECK, true},
      {"1.02.3.4", 0, 0, true, android, "r2", true, STATE::VERSION_CHECK, true},
      {"1.02.3.4", 0, 0, true, android, "r1", false, STATE::NONE, false},
  };
  Commons::Revision = "r1";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reply) + " tras " + std::to_string(c.tras));
    // Prompts are kept in static state, so one left by an earlier row would spoil the prompt check
    // of this row.
    hx::UpdateHooks::ResetStatics();
    QuietHooks();
    app().set_platform(c.platform);
    BaseConfig::dynamicLoad = c.dynamicLoad;
    auto info = Reply(c.reply, "https://update.hx.test/res/");
    info->TrasStatus = c.tras;
    info->UpgradeDisabled = c.upgradeDisabled;
    info->set_updateinstall(std::string(c.updateinstall));
    // The controller is created by hand here, not through StartDownload, so the reply has to be
    // put in the static dui before the check reads it.
    DynamicDownload::dui = info;
    auto controller = world().CreateObject("updateVersion")->AddComponent<DynamicDownload>();
    EXPECT_EQ(controller->CheckNeedUpdate(), c.needUpdate);
    if (c.needUpdate) {
      controller->updateVersionCheck();
      EXPECT_EQ(controller->state(), c.after);
      EXPECT_EQ(!hx::UpdateHooks::PendingPrompts().empty(), c.prompt);
    }
    controller->Clean();
    // The object goes at once and not through a frame, so the next row starts with a new
    // controller in state NONE and no Update runs in between.
    world().DestroyImmediate(controller->gameObject());
  }
}

// The address check belongs to the road that is taken. A plain http resource address ends in
// DOWNLOAD_FAIL with tras 0, yet with tras 1 the same address does not matter, because the package
// prompt comes first and no resource file is fetched.
TEST_F(VersionRuleTest, OnlyWhatTheResourceRoadDownloadsMustBeHttps) {
  const struct {
    const char* field;
    const char* url;
    int32_t tras;
    STATE after;
  } cases[] = {
      {"resurl", "http://update.hx.test/res/", 0, STATE::DOWNLOAD_FAIL},
      {"sMainSiteResUrl", "http://update.hx.test/main/", 0, STATE::DOWNLOAD_FAIL},
      // Pages and store links the device opens, and the package's own addresses, never stop the resource road.
      {"appurl", "itms-apps://itunes.apple.com/app/id1", 0, STATE::DOWNLOAD_FILELIST},
      {"appurl", "market://details?id=com.example.fish", 0, STATE::DOWNLOAD_FILELIST},
      {"appurl", "http://www.example.test/download.html", 0, STATE::DOWNLOAD_FILELIST},
      {"sMainSiteApkUrl", "http://mirror.example.test/fish.apk", 0, STATE::DOWNLOAD_FILELIST},
      // ... nor the mandatory upgrade prompt.
      {"appurl", "market://details?id=com.example.fish", 1, STATE::VERSION_CHECK},
      {"resurl", "http://update.hx.test/res/", 1, STATE::VERSION_CHECK},
  };
  app().set_platform(engine::RuntimePlatform::Android);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.url + " tras " + std::to_string(c.tras));
    hx::UpdateHooks::ResetStatics();
    QuietHooks();
    // With tras 0 the reply needs a newer resource code to enter the resource road. With tras 1
    // the version stays equal, so the upgrade flag alone leads to the prompt.
    auto info = Reply(c.tras == 0 ? "1.02.3.9" : "1.02.3.4", "https://update.hx.test/res/");
    info->TrasStatus = c.tras;
    // Maps the names used in the table to the fields of this reply. A name in the table must be a
    // key here too: operator[] would otherwise insert a null pointer, which the assignment below
    // dereferences.
    std::map<std::string, std::optional<std::string>*> fields = {
        {"resurl", &info->resurl}, {"sMainSiteResUrl", &info->sMainSiteResUrl}, {"appurl", &info->appurl},
        {"sMainSiteApkUrl", &info->sMainSiteApkUrl}};
    *fields[c.field] = c.url;
    DynamicDownload::dui = info;
    auto controller = world().CreateObject("updateVersion")->AddComponent<DynamicDownload>();
    // Called without CheckNeedUpdate before it: the step works out the versions for itself and
    // does not lean on an earlier call.
    controller->updateVersionCheck();
    EXPECT_EQ(controller->state(), c.after);
    // The refused addresses also show no prompt: DOWNLOAD_FAIL is reached without asking the
    // player anything.
    EXPECT_EQ(hx::UpdateHooks::PendingPrompts().size(), c.tras == 0 ? 0u : 1u);
    world().DestroyImmediate(controller->gameObject());
  }
}

TEST_F(VersionRuleTest, VersionPartsOutOfRangeCountAsAVersionThatDoesNotParse) {
  const struct {
    const char* client;
    const char* reply;
    bool needUpdate;
  } cases[] = {
      {"1.02.3.4", "2147483.6.4.0", true},  // app code 2147483064 still fits
      {"1.02.3.4", "2147484.0.0", false},   // 2147484000 does not fit the 32 bits it is stored in
      {"1.02.3.4", "1.214748364.8", false},
      {"1.02.3.4", "1.02.3.2147483647", true},  // the resource code is 64-bit
      {"1.02.3.4", "1.-2.3", false},
      {"2147484.0.0", "1.02.3.9", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.client) + " -> " + c.reply);
    Commons::set_version(c.client);
    DynamicDownload::dui = Reply(c.reply, "https://update.hx.test/res/");
    auto controller = world().CreateObject("updateVersion")->AddComponent<DynamicDownload>();
    EXPECT_EQ(controller->CheckNeedUpdate(), c.needUpdate);
    if (!c.needUpdate) {
      controller->updateVersionCheck();
      // A version that cannot be used has its own end state, which tells it apart from a reply
      // that merely has nothing new.
      EXPECT_EQ(controller->state(), STATE::VERSION_FAILED);
    }
    world().DestroyImmediate(controller->gameObject());
  }
}

// The minor is padded to two digits and the other parts are written as they are: 2 becomes "02"
// and 12 stays "12". The parts are set by hand, so no reply or download is needed to reach
// SaveUpdateInfo.
TEST_F(VersionRuleTest, TheSavedVersionHasATwoDigitMinor) {
  for (const auto& [parts, text] : std::vector<std::pair<std::array<int32_t, 4>, std::string>>{
           {{1, 2, 3, 9}, "1.02.3.9"}, {{1, 12, 3, 9}, "1.12.3.9"}}) {
    auto controller = world().CreateObject("updateVersion")->AddComponent<DynamicDownload>();
    controller->new1 = parts[0];
    controller->new2 = parts[1];
    controller->new3 = parts[2];
    controller->new4 = parts[3];
    controller->SaveUpdateInfo();
    EXPECT_EQ(Commons::version(), text);
    // The version in memory and the file must agree, and the file holds the bare text without a
    // line end.
    EXPECT_EQ(hx::testing::ReadText(Data() / "version.config"), text);
    EXPECT_EQ(controller->state(), STATE::SAVEOVER);
    world().DestroyImmediate(controller->gameObject());
  }
}

// --- Whole runs against an update server played by the fault server.

class ControllerRunTest : public hx::testing::HotUpdateTest {
 protected:
  void SetUp() override {
    HotUpdateTest::SetUp();
    server_ = std::make_unique<FaultServer>([this](const FaultServer::Request& r) { return Answer(r); });
    // The port is known once the server exists, so the web layer is pointed at it after the server
    // is made and before any run starts.
    engine::Web::Configure(hx::testing::UpdateTls(0, 0, server_->port()));
  }
  void TearDown() override {
    // The server goes first because its handler reads the maps and the mutex of this fixture. Left
    // to the destructor it would outlive them, since members are destroyed in reverse order and
    // server_ is declared before them.
    server_.reset();
    HotUpdateTest::TearDown();
  }

  // Decides one answer: a path with failures left gets 404 and uses one up, an unserved path gets
  // 404, and the rest get 200 with their content. After FailFirst(path, 1) the first request fails
  // and the second falls through to served_. The query is cut off before the lookup, so
  // "filelist.config?1023" finds "filelist.config"; the version codes are checked through the
  // request log instead.
  FaultServer::Reply Answer(const FaultServer::Request& r) {
    std::lock_guard lock(mutex_);
    const std::string path = r.path.substr(0, r.path.find('?'));
    if (auto it = failFirst_.find(path); it != failFirst_.end() && it->second > 0) {
      --it->second;
      return {404, ""};
    }
    auto it = served_.find(path);
    if (it == served_.end()) return {404, ""};
    return {200, it->second, ignoreRange_.count(path) ? FaultServer::Mode::IgnoreRange : FaultServer::Mode::Normal};
  }
  // The server's threads read what is served under the fixture's lock; every change takes it too.
  void Serve(const std::string& path, const std::string& content) {
    std::lock_guard lock(mutex_);
    served_[path] = content;
  }
  void Unserve(const std::string& path) {
    std::lock_guard lock(mutex_);
    served_.erase(path);
  }
  // Clears the contents only. Failure counts set by FailFirst and the server's request log stay as
  // they are.
  void UnserveAll() {
    std::lock_guard lock(mutex_);
    served_.clear();
  }
  void FailFirst(const std::string& path, int times) {
    std::lock_guard lock(mutex_);
    failFirst_[path] = times;
  }
  // The server's platform folder with these files and their list.
  void ServeTree(const std::map<std::string, std::string>& files, const std::map<std::string, std::string>& versions = {},
                 const std::string& platform = "StandaloneWindows") {
    // The tree writes the main list from the same contents that are served, so digests and sizes
    // agree unless a test changes one side afterwards. The second list is served empty, which
    // means no optional content.
    hx::testing::ServerTree tree;
    tree.files = files;
    tree.versionCodes = versions;
    const std::string folder = "/res/" + platform + "/";
    // Files are stored under their plain names. A name that is encoded in the request needs a
    // second Serve under the encoded path.
    for (const auto& [path, content] : files) Serve(folder + path, content);
    Serve(folder + "filelist.config", tree.ListText());
    Serve(folder + "pfilelist.config", "");
  }
  // The simulated Android host, whose dialogs wait for an answer; the update's own dialogs go to it too.
  native::HostClasses NativeHost(bool canOpenUrl = true) {
    native::HostProfile profile;
    profile.canOpenUrl = canOpenUrl;
    auto host = native::RegisterHostClasses(engine::java::Registry::Current(), profile);
    // With Wait a dialog stays open, so a test can read its texts and choose the answer at a
    // moment of its own.
    host.deviceUtil->profile().dialogAnswer = native::AutoAnswer::Wait;
    CS::DeviceInterface::Init();
    return host;
  }
  // The reply of a mandatory package upgrade (text 525 on Android).
  std::shared_ptr<DynamicUpdateInfo> PackageReply(const std::string& appurl) {
    // The version equals the client's, so there are no newer resources and TrasStatus alone sends
    // the run to the package road.
    auto info = FaultReply("1.02.3.4");
    info->TrasStatus = 1;
    info->appurl = appurl;
    return info;
  }
  // The texts of a native dialog call after its action: title, content, the buttons, the receiver and its answers.
  static std::vector<std::string> TextArgs(const native::JavaCall& call) {
    std::vector<std::string> texts;
    // Starts at 1 because args[0] is the action, not a text. An index in the result is therefore
    // one lower than in call.args: the content is args[2] and comes out as texts[1].
    for (size_t i = 1; i < call.args.size(); ++i) texts.push_back(engine::java::FromJava<std::string>(call.args[i]));
    return texts;
  }
  std::shared_ptr<DynamicUpdateInfo> FaultReply(const std::string& version) {
    return Reply(version, std::string("https://") + hx::testing::kFaultHost + "/res/");
  }
  // A server list the check must refuse: the old files stay, funnel step 800, "CallBackLogin", the two
  // lists the only requests.
  void ExpectRefusedList(const std::string& listText) {
    SCOPED_TRACE("list '" + listText + "'");
    UnserveAll();
    Serve("/res/StandaloneWindows/filelist.config", listText);
    Serve("/res/StandaloneWindows/pfilelist.config", "");
    // The list check runs on its own thread and records its steps there.
    std::vector<int32_t> steps;
    hx::UpdateHooks::TriggerStep = [this, &steps](int32_t step) {
      std::lock_guard lock(mutex_);
      steps.push_back(step);
    };
    receiver_->calls = 0;
    // The request log keeps growing over the calls of one test, so this run's share is taken as a
    // difference.
    const size_t before = server_->Requests().size();
    ASSERT_TRUE(RunUpdate(FaultReply("1.02.3.9")));
    EXPECT_EQ(receiver_->calls, 1);
    {
      std::lock_guard lock(mutex_);
      EXPECT_NE(std::find(steps.begin(), steps.end(), 800), steps.end());
    }
    // Both lists arrived, so the refusal comes from their content. It is final: the list is not
    // asked for again and no listed file is requested.
    EXPECT_EQ(server_->Requests().size() - before, 2u);
    EXPECT_EQ(Commons::version(), "1.02.3.4");
    // StartDownload reuses a controller it finds on "updateVersion", so the old one has to be
    // gone, and a frame has to pass, before the next run.
    DynamicDownload::DestroyDynamic();
    world().Step();
    hx::UpdateHooks::TriggerStep = nullptr;
  }

  std::unique_ptr<FaultServer> server_;
  std::mutex mutex_;
  std::map<std::string, std::string> served_;
  // How many more requests for a path are answered 404 before the served content is given out.
  std::map<std::string, int> failFirst_;
  std::set<std::string> ignoreRange_;  // answered 200 with the whole body even to a range request
};

// Three reasons to do nothing: an equal version, a version that does not parse, and a reply marked
// with getHttpF although it names newer resources. The request log is not cleared in between, so
// the last check covers the three runs together.
TEST_F(ControllerRunTest, NothingToDoEndsInCallBackLoginWithoutARequest) {
  for (const char* version : {"1.02.3.4", "1.2"}) {
    ASSERT_TRUE(RunUpdate(FaultReply(version))) << version;
    EXPECT_EQ(receiver_->calls, 1) << version;
    receiver_->calls = 0;
    DynamicDownload::DestroyDynamic();
    world().Step();
  }
  auto incomplete = FaultReply("1.02.3.9");
  incomplete->set_getHttpF(true);
  ASSERT_TRUE(RunUpdate(incomplete));
  EXPECT_EQ(receiver_->calls, 1);
  EXPECT_TRUE(server_->Requests().empty());
}

// Covers the cases of the comparison: a.txt has changed, same.txt matches its local record and is
// not requested, and dir/b.bin and empty.dat are new, one in a folder that has to be created and
// one of zero bytes.
TEST_F(ControllerRunTest, AResourceUpdateFetchesTheChangedFilesAndSavesTheVersion) {
  const std::map<std::string, std::string> files = {
      {"a.txt", "alpha v2"}, {"same.txt", "unchanged"}, {"dir/b.bin", std::string(70000, 'b')}, {"empty.dat", ""}};
  hx::testing::WriteText(Data() / "same.txt", "unchanged");
  hx::testing::WriteText(Data() / "a.txt", "alpha v1");
  hx::testing::WriteText(Data() / "filelist.config",
                         hx::testing::LocalListOf({{"a.txt", "alpha v1"}, {"same.txt", "unchanged"}}));
  ServeTree(files, {{"a.txt", "v12"}, {"dir/b.bin", "vv12"}});
  ASSERT_TRUE(RunUpdate(FaultReply("1.02.3.9")));
  EXPECT_EQ(receiver_->calls, 1);
  for (const auto& [path, content] : files) EXPECT_EQ(hx::testing::ReadText(Data() / path), content) << path;
  EXPECT_TRUE(fs::exists(Data() / "empty.dat"));
  EXPECT_EQ(Commons::version(), "1.02.3.9");
  // The local list in its own order: what it held, then the new files as they arrived.
  auto lines = [](const std::string& text) {
    std::vector<std::string> v = hx::SplitLines(text);
    std::sort(v.begin(), v.end());
    return v;
  };
  // Downloads finish in no fixed order and new records are appended as they arrive, so both lists
  // are sorted before they are compared.
  EXPECT_EQ(lines(hx::testing::ReadText(Data() / "filelist.config")), lines(hx::testing::LocalListOf(files)));
  // The lists carry the app code; a file its version code without the leading "v"s (none: a bare "?").
  std::vector<std::string> requests = server_->Requests();
  // The two lists are requested in a fixed order and stay in front. The files come from a pool, so
  // only the part after them is sorted.
  std::sort(requests.begin() + 2, requests.end());
  EXPECT_EQ(requests, (std::vector<std::string>{"/res/StandaloneWindows/filelist.config?1023",
                                                "/res/StandaloneWindows/pfilelist.config?1023",
                                                "/res/StandaloneWindows/a.txt?12", "/res/StandaloneWindows/dir/b.bin?12",
                                                "/res/StandaloneWindows/empty.dat?"}));
}

TEST_F(ControllerRunTest, ChangedCodeOrShaderListAsksForARestartInsteadOfCallBackLogin) {
  for (const char* path : {"plugins/game.dll", "shaders/ShaderList.ast"}) {
    hx::UpdateHooks::ResetStatics();
    QuietHooks();
    // The pass before may have saved 1.02.3.9. Without going back there would be nothing to update
    // for the second path.
    Commons::set_version("1.02.3.4");
    UnserveAll();
    ServeTree({{path, "new"}});
    // Set to true beforehand, so that the false found after the run shows the update itself
    // cleared it.
    CustPlayerPrefs::set_isFirstLaunch(true);
    // RunUpdate succeeds when a prompt is waiting as well as when "CallBackLogin" was sent, so the
    // checks below have to tell which of the two ended the run.
    ASSERT_TRUE(RunUpdate(FaultReply("1.02.3.9"))) << path;
    ASSERT_EQ(hx::UpdateHooks::PendingPrompts().size(), 1u) << path;
    EXPECT_EQ(hx::UpdateHooks::PendingPrompts()[0].content, "更新完毕，需要重新启动游戏");
    EXPECT_EQ(receiver_->calls, 0);
    EXPECT_FALSE(CustPlayerPrefs::isFirstLaunch());
    DynamicDownload::DestroyDynamic();
    world().Step();
  }
}

TEST_F(ControllerRunTest, WithoutAHookTheRestartPromptIsTheNativeDialog) {
  auto host = native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile{});
  host.deviceUtil->profile().dialogAnswer = native::AutoAnswer::Wait;
  CS::DeviceInterface::Init();
  // Without these hooks a prompt is not kept in PendingPrompts but goes to the device's own
  // message box, which is why the host classes are registered first.
  hx::UpdateHooks::Show1 = nullptr;
  hx::UpdateHooks::Show2 = nullptr;
  ServeTree({{"plugins/game.dll", "new"}});
  DynamicDownload::StartDownload(receiverObject_, "CallBackLogin", FaultReply("1.02.3.9"));
  // Stands for the resource copier having finished. The controller waits behind this gate, and no
  // copier runs in this test.
  DynamicDownload::responseState = STATE::COPY_END;
  ASSERT_TRUE(RunUntil([&] { return !host.deviceUtil->script().CallsOf("showMessageBox").empty(); }));
  const auto args = host.deviceUtil->script().CallsOf("showMessageBox").back().args;
  EXPECT_EQ(engine::java::FromJava<std::string>(args[2]), "更新完毕，需要重新启动游戏");
  EXPECT_EQ(engine::java::FromJava<std::string>(args[5]), "MessageBox");
  EXPECT_TRUE(hx::UpdateHooks::PendingPrompts().empty());
  // The answer given is the false one, and the game restarts all the same: the files are already
  // replaced, so there is no way back to the login.
  ASSERT_TRUE(host.deviceUtil->dialogs().Choose(false));
  ASSERT_TRUE(RunUntil([&] { return !host.deviceUtil->script().CallsOf("RestartGame").empty(); }));
  EXPECT_EQ(receiver_->calls, 0);
}

TEST_F(ControllerRunTest, TheMainSiteServesFromTheSecondAttemptAndAFileThatKeepsFailingLeavesTheOldSetWhole) {
  ServeTree({{"a.txt", "alpha"}, {"b.txt", "beta"}});
  Serve("/main/StandaloneWindows/a.txt", "alpha");
  // The first request for a.txt fails on the update server, so the second attempt goes to the main
  // site, which is asked exactly once. b.txt is not served there and must come from the first
  // address.
  FailFirst("/res/StandaloneWindows/a.txt", 1);
  auto info = FaultReply("1.02.3.9");
  info->sMainSiteResUrl = std::string("https://") + hx::testing::kFaultHost + "/main/";
  ASSERT_TRUE(RunUpdate(info));
  EXPECT_EQ(hx::testing::ReadText(Data() / "a.txt"), "alpha");
  EXPECT_EQ(server_->CountOf("/main/StandaloneWindows/a.txt"), 1u);
  EXPECT_EQ(Commons::version(), "1.02.3.9");

  // b.txt never arrives: bounded attempts, the old files stay, the version stays, the verified file is recorded.
  DynamicDownload::DestroyDynamic();
  world().Step();
  receiver_->calls = 0;
  Commons::set_version("1.02.3.4");
  UnserveAll();
  ServeTree({{"a.txt", "alpha 2"}, {"b.txt", "beta 2"}});
  // The list still names b.txt with a valid digest, only the file itself is gone. The run
  // therefore gets past the list check and fails while downloading.
  Unserve("/res/StandaloneWindows/b.txt");
  const size_t before = server_->Requests().size();
  const size_t bBefore = server_->CountOf("/res/StandaloneWindows/b.txt");
  ASSERT_TRUE(RunUpdate(FaultReply("1.02.3.9")));
  EXPECT_EQ(receiver_->calls, 1);
  // One version's set or none: the verified a.txt is dropped with the update, the old pair and its list stay.
  EXPECT_EQ(hx::testing::ReadText(Data() / "b.txt"), "beta");
  EXPECT_EQ(hx::testing::ReadText(Data() / "a.txt"), "alpha");
  EXPECT_FALSE(fs::exists(Data() / "a.txt.down"));
  EXPECT_EQ(Commons::version(), "1.02.3.4");
  const std::string list = hx::testing::ReadText(Data() / "filelist.config");
  EXPECT_NE(list.find("a.txt=" + hx::testing::Md5Hex("alpha") + "="), std::string::npos) << list;
  EXPECT_EQ(list.find(hx::testing::Md5Hex("alpha 2")), std::string::npos) << list;
  EXPECT_EQ(server_->CountOf("/res/StandaloneWindows/b.txt") - bBefore,
            static_cast<size_t>(DownloadSettings::Current().maxAttempts));
  // Three requests are the two lists and one for a.txt; the rest are the attempts for b.txt. It is
  // an upper bound, so a retry of any other file would show.
  EXPECT_LE(server_->Requests().size() - before, 3u + DownloadSettings::Current().maxAttempts);
}

// The second list marks opt/x as optional, so its changed digest causes no download. The record is
// still taken over and the local list is written, although the road ends without a file to put in
// place.
TEST_F(ControllerRunTest, OptionalContentRecordsAreSavedEvenWithNothingToDownload) {
  // "opt/x" is optional content the player has not fetched: the server's record replaces the local one.
  hx::testing::WriteText(Data() / "a.txt", "alpha");
  hx::testing::WriteText(Data() / "filelist.config", hx::testing::LocalListOf({{"a.txt", "alpha"}, {"opt/x", "old"}}));
  ServeTree({{"a.txt", "alpha"}, {"opt/x", "new"}});
  Serve("/res/StandaloneWindows/pfilelist.config", hx::testing::LocalListOf({{"opt/x", "new"}}));
  ASSERT_TRUE(RunUpdate(FaultReply("1.02.3.9")));
  EXPECT_EQ(receiver_->calls, 1);
  EXPECT_EQ(server_->Requests().size(), 2u) << "the lists only";
  // Compared as exact text, unlike after a download: the changed record keeps its place in the
  // list.
  EXPECT_EQ(hx::testing::ReadText(Data() / "filelist.config"), hx::testing::LocalListOf({{"a.txt", "alpha"}, {"opt/x", "new"}}));
  EXPECT_FALSE(fs::exists(Data() / "opt/x"));
  EXPECT_EQ(Commons::version(), "1.02.3.4") << "nothing downloaded: the version stays";
}

TEST_F(ControllerRunTest, AMissingOrRefusedListEndsInCallBackLoginAfterBoundedAttempts) {
  // Nothing served at all: the list is asked for a bounded number of times.
  ASSERT_TRUE(RunUpdate(FaultReply("1.02.3.9")));
  EXPECT_EQ(receiver_->calls, 1);
  // The count equals the attempts for one file, so the second list is not requested while the
  // first has not arrived.
  EXPECT_EQ(server_->Requests().size(), static_cast<size_t>(DownloadSettings::Current().maxAttempts));

  DynamicDownload::DestroyDynamic();
  world().Step();
  receiver_->calls = 0;
  // Now nothing listens on the port, so the connection itself fails instead of bringing a 404. The
  // end must be the same.
  engine::Web::Configure(hx::testing::UpdateTls(0, 0, hx::testing::FreeLoopbackPort()));
  ASSERT_TRUE(RunUpdate(FaultReply("1.02.3.9")));
  EXPECT_EQ(receiver_->calls, 1);
}

// Digest and size are well formed in each list, so the name is the one thing that can cause the
// refusal: a step up out of the folder, an absolute path, an empty segment. The link case has a
// harmless name and leads out through the file system, so checking the text alone would not catch
// it.
TEST_F(ControllerRunTest, ListNamesThatLeaveTheDataFolderFailTheCheck) {
  for (const char* bad : {"../outside.txt", "/etc/passwd", "a//b.txt"}) {
    ExpectRefusedList(std::string(bad) + "=" + hx::testing::Md5Hex("x") + "=1\n");
    EXPECT_FALSE(fs::exists(world().root() / "outside.txt"));
  }
  // A planted link to a place outside where nothing is yet: the listed name leads out through it.
  fs::create_symlink(world().root() / "created.txt", Data() / "linked.txt");
  ExpectRefusedList("linked.txt=" + hx::testing::Md5Hex("x") + "=1\n");
  EXPECT_FALSE(fs::exists(world().root() / "created.txt"));
}

TEST_F(ControllerRunTest, AnEmptyOrUnreadableServerListFailsTheCheck) {
  // A readable record that goes in front of the bad lines. One bad line must refuse the whole
  // list, so a.txt may not be fetched either. The last size is the largest int64: it parses, but
  // adding this record's 1 byte to it would overflow a 64-bit total.
  const std::string good = "a.txt=" + hx::testing::Md5Hex("a") + "=1\n";
  // Only empty lines are dropped: a lone carriage return is a line that cannot be read.
  for (const std::string& list : {std::string(), std::string("\n\n"), good + "\r\n", good + "b.txt=" + hx::testing::Md5Hex("b") + "\n",
                                  good + "c.txt=" + hx::testing::Md5Hex("c") + "=many\n",
                                  good + "d.txt=" + hx::testing::Md5Hex("d") + "=-1\n",
                                  good + "e.txt=" + hx::testing::Md5Hex("e") + "=9223372036854775807\n"}) {
    ExpectRefusedList(list);
  }
  EXPECT_FALSE(fs::exists(Data() / "a.txt"));
}

TEST_F(ControllerRunTest, EachSegmentOfAFileUrlIsPercentEncoded) {
  ServeTree({{"dir x/a#b?.txt", "odd name"}});
  // The slash between segments stays, while the space, '#' and '?' inside a name become %20, %23
  // and %3F. A bare '?' would start the query and cut the name to "a#b". On disk the file keeps
  // its plain name.
  Serve("/res/StandaloneWindows/dir%20x/a%23b%3F.txt", "odd name");
  ASSERT_TRUE(RunUpdate(FaultReply("1.02.3.9")));
  EXPECT_EQ(hx::testing::ReadText(Data() / "dir x/a#b?.txt"), "odd name");
  EXPECT_EQ(server_->Requests().back(), "/res/StandaloneWindows/dir%20x/a%23b%3F.txt?");
  EXPECT_EQ(Commons::version(), "1.02.3.9");
}

TEST_F(ControllerRunTest, ThePackageRoadDownloadsChecksAndAsksToInstall) {
  app().set_platform(engine::RuntimePlatform::Android);
  const std::string package = "PK\x03\x04 the new package";
  // This first address answers with 200, so the download itself succeeds and only the digest check
  // can reject it.
  Serve("/app/new.apk", "tampered bytes");
  Serve("/mirror/new.apk", package);
  auto info = FaultReply("1.02.3.4");
  info->TrasStatus = 1;
  info->appurl = std::string("https://") + hx::testing::kFaultHost + "/app/new.apk";
  info->sMainSiteApkUrl = std::string("https://") + hx::testing::kFaultHost + "/mirror/new.apk";
  info->apkmd5 = hx::testing::Md5Hex(package);
  // The digest in the reply is turned to capitals to show that the comparison ignores case. The
  // cast matters because toupper is undefined for negative char values.
  for (char& c : *info->apkmd5) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_TRUE(RunUpdate(info));
  ASSERT_EQ(hx::UpdateHooks::PendingPrompts().size(), 1u);
  // Set to false so that the true found below can only come from the package road.
  CustPlayerPrefs::set_isFirstLaunch(false);
  ASSERT_TRUE(hx::UpdateHooks::AnswerPrompt(true));
  // The wrong digest sends the download to the main site; the install needs the permission prompt here.
  ASSERT_TRUE(RunUntil([] { return !hx::UpdateHooks::PendingPrompts().empty(); }));
  EXPECT_EQ(server_->Requests(), (std::vector<std::string>{"/app/new.apk", "/mirror/new.apk"}));
  EXPECT_EQ(hx::testing::ReadText(Data() / "Install.apk"), package);
  EXPECT_TRUE(CustPlayerPrefs::isFirstLaunch());
  // The app code of the reply, 1000 + 2 * 10 + 3. It records which version a package download
  // belongs to, and the resume test below relies on it.
  EXPECT_EQ(CustPlayerPrefs::LastDownApkVersion(), 1023);
  EXPECT_EQ(receiver_->calls, 0);
}

// Both partial files are 10 bytes long, so both runs ask for the range from byte 10. In the first
// case the rest is appended. In the second the server sends the whole file and the partial bytes
// are wrong on purpose: appending would give a package with a bad digest, so they must be thrown
// away.
TEST_F(ControllerRunTest, APartialPackageIsResumedWithARangeAndAWholeAnswerReplacesIt) {
  app().set_platform(engine::RuntimePlatform::Android);
  const std::string package = "PK\x03\x04 the new package, long enough to resume";
  const struct {
    const char* name;
    std::string partial;  // the ".temp" a cut-off download of this version left
    bool serverIgnoresRange;
  } cases[] = {{"range honoured", package.substr(0, 10), false}, {"whole for a range", "0123456789", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hx::UpdateHooks::ResetStatics();
    QuietHooks();
    ignoreRange_.clear();
    if (c.serverIgnoresRange) ignoreRange_.insert("/app/new.apk");
    Serve("/app/new.apk", package);
    const size_t before = server_->Requests().size();
    CustPlayerPrefs::set_LastDownApkVersion(1023);  // this version's download was started before
    hx::testing::WriteText(Data() / "Install.apk.temp", c.partial);
    auto info = FaultReply("1.02.3.4");
    info->TrasStatus = 1;
    info->appurl = std::string("https://") + hx::testing::kFaultHost + "/app/new.apk";
    info->apkmd5 = hx::testing::Md5Hex(package);
    ASSERT_TRUE(RunUpdate(info));
    ASSERT_TRUE(hx::UpdateHooks::AnswerPrompt(true));
    ASSERT_TRUE(RunUntil([] { return !hx::UpdateHooks::PendingPrompts().empty(); }));  // the install permission
    const std::vector<std::string> requests = server_->Requests();
    ASSERT_EQ(requests.size() - before, 1u);
    EXPECT_EQ(requests.back(), "/app/new.apk range 10");
    EXPECT_EQ(hx::testing::ReadText(Data() / "Install.apk"), package);
    DynamicDownload::DestroyDynamic();
    world().Step();
    // Otherwise the next case could find this finished package and pass its content check without
    // having downloaded anything.
    fs::remove(Data() / "Install.apk");
  }
}

// On this platform the player is asked before files are fetched. The sizes add up to 1572864 - 5 +
// 5 = 1572864 bytes, which is 1.5 * 1024 * 1024 and so shows as "1.5MB". The first pass declines
// and leaves version and files untouched, so the second pass is offered the same download.
TEST_F(ControllerRunTest, OnIPhoneTheUpdateAsksWithItsSizeAndCancelQuits) {
  app().set_platform(engine::RuntimePlatform::IPhonePlayer);
  const std::map<std::string, std::string> files = {{"big.bin", std::string(1572864 - 5, 'x')}, {"small", "small"}};
  ServeTree(files, {}, "iPhone");
  for (const bool download : {false, true}) {
    SCOPED_TRACE(download ? "download" : "quit");
    ASSERT_TRUE(RunUpdate(FaultReply("1.02.3.9")));
    ASSERT_EQ(hx::UpdateHooks::PendingPrompts().size(), 1u);
    // Refers into the list of pending prompts, so its texts are read before AnswerPrompt takes the
    // entry out.
    const hx::UpdatePrompt& prompt = hx::UpdateHooks::PendingPrompts()[0];
    EXPECT_TRUE(prompt.twoButtons);
    EXPECT_EQ(prompt.content, "检测到有新的游戏更新，一共1.5MB，是否下载？");
    EXPECT_EQ(prompt.okText, "下载");
    EXPECT_EQ(prompt.cancelText, "退出游戏");
    EXPECT_EQ(server_->Requests().size(), 2u) << "the lists only, until the player answers";
    ASSERT_TRUE(hx::UpdateHooks::AnswerPrompt(download));
    if (!download) {
      EXPECT_EQ(receiver_->quits, 1);
      EXPECT_FALSE(fs::exists(Data() / "big.bin"));
      DynamicDownload::DestroyDynamic();
      world().Step();
      server_->ClearRequests();
      continue;
    }
    ASSERT_TRUE(RunUntil([&] { return receiver_->calls > 0; }));
    for (const auto& [path, content] : files) EXPECT_EQ(hx::testing::ReadText(Data() / path), content) << path;
    EXPECT_EQ(Commons::version(), "1.02.3.9");
  }
}

// The package roads that end in the device opening the package's page: a reply that asks for the browser,
// and a package address that no download here would take (a store link, a plain page).
TEST_F(ControllerRunTest, ThePackagePageIsOpenedByTheDeviceWhenItIsNotDownloadedHere) {
  app().set_platform(engine::RuntimePlatform::Android);
  auto host = NativeHost();
  const struct {
    bool inside;
    const char* appurl;
  } cases[] = {{false, "https://www.example.test/fish.html"},
               {true, "market://details?id=com.example.fish"},
               {true, "http://www.example.test/fish.apk"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.appurl);
    hx::UpdateHooks::ResetStatics();
    QuietHooks();
    receiver_->quits = 0;
    auto info = PackageReply(c.appurl);
    info->updateAPKInside = c.inside;
    ASSERT_TRUE(RunUpdate(info));
    ASSERT_TRUE(hx::UpdateHooks::AnswerPrompt(true));
    const auto opened = host.deviceUtil->script().CallsOf("OpenUrl");
    ASSERT_FALSE(opened.empty());
    // The host is shared by the three cases and keeps its calls, so the last one belongs to this
    // case.
    EXPECT_EQ(engine::java::FromJava<std::string>(opened.back().args[0]), c.appurl);
    EXPECT_EQ(receiver_->quits, 1);
    EXPECT_TRUE(server_->Requests().empty());
    EXPECT_FALSE(fs::exists(Data() / "Install.apk.temp"));
    DynamicDownload::DestroyDynamic();
    world().Step();
  }
}

// The first attempt and MAX_DOWNAPP_TRY = 2 further ones make three requests. The dialog then
// depends on the device: if it can open an address, the button offers the browser and answers
// confirmDownloadApkByWeb, otherwise it just confirms the failure.
TEST_F(ControllerRunTest, APackageThatKeepsFailingIsTriedThreeTimesThenTheDialogOffersTheBrowser) {
  app().set_platform(engine::RuntimePlatform::Android);
  for (const bool canOpen : {true, false}) {
    SCOPED_TRACE(canOpen ? "browser" : "no browser");
    // Registered anew in each pass, so the recorded dialogs belong to this device profile alone.
    auto host = NativeHost(canOpen);
    hx::UpdateHooks::ResetStatics();
    QuietHooks();
    server_->ClearRequests();
    ASSERT_TRUE(RunUpdate(PackageReply(std::string("https://") + hx::testing::kFaultHost + "/app/missing.apk")));
    ASSERT_TRUE(hx::UpdateHooks::AnswerPrompt(true));
    ASSERT_TRUE(RunUntil([&] { return !host.deviceUtil->script().CallsOf("showMessageBox").empty(); }));
    EXPECT_EQ(server_->Requests(), std::vector<std::string>(3, "/app/missing.apk"));
    const std::vector<std::string> texts = TextArgs(host.deviceUtil->script().CallsOf("showMessageBox").back());
    const std::string answer = canOpen ? "confirmDownloadApkByWeb" : "confirmDownloadApkFailed";
    EXPECT_EQ(texts, (std::vector<std::string>{"更新失败", "网络连接超时,请检查网络是否畅通!", "",
                                               canOpen ? "浏览器下载" : "确定", "", answer, answer}));
    EXPECT_EQ(DynamicDownload::Instance()->state(), STATE::DOWNLOAD_APP_RUNNING) << "the entry ends the app on the answer";
    EXPECT_EQ(receiver_->calls, 0);
    DynamicDownload::DestroyDynamic();
    world().Step();
  }
}

// The data folder on a file system of its own that holds 64 KiB (root only: mounting needs it).
class FullDiskTest : public ControllerRunTest {
 protected:
  void SetUp() override {
    ControllerRunTest::SetUp();
    // Mounted over the folder the base SetUp has made, so it comes after it. Whatever was in the
    // folder is hidden until the unmount.
    mounted_ = ::mount("tmpfs", Data().c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    if (!mounted_) GTEST_SKIP() << "cannot mount a small file system here: " << std::strerror(errno);
  }
  void TearDown() override {
    // TearDown runs for a skipped test too, so it unmounts only what was mounted. It comes before
    // the base cleanup, and MNT_DETACH lets it succeed even while a file there is still open.
    if (mounted_) ::umount2(Data().c_str(), MNT_DETACH);
    ControllerRunTest::TearDown();
  }
  bool mounted_ = false;
};

TEST_F(FullDiskTest, APackageThatDoesNotFitShowsTheStorageDialogWithoutARetry) {
  app().set_platform(engine::RuntimePlatform::Android);
  auto host = NativeHost();
  // 256 KiB against a file system of 64 KiB: the write must fail part way through, whatever else
  // the folder holds.
  Serve("/app/new.apk", std::string(256 * 1024, 'p'));
  ASSERT_TRUE(RunUpdate(PackageReply(std::string("https://") + hx::testing::kFaultHost + "/app/new.apk")));
  ASSERT_TRUE(hx::UpdateHooks::AnswerPrompt(true));
  ASSERT_TRUE(RunUntil([&] { return !host.deviceUtil->script().CallsOf("showMessageBox").empty(); }));
  // This device can open addresses, yet the dialog offers no browser: a full disk has its own text
  // and only the failed answer.
  EXPECT_EQ(TextArgs(host.deviceUtil->script().CallsOf("showMessageBox").back()),
            (std::vector<std::string>{"更新失败", "存储空间不足,请整理存储空间后重试!", "", "确定", "",
                                      "confirmDownloadApkFailed", "confirmDownloadApkFailed"}));
  // Gives a retry or a second dialog time to appear before the counts are checked.
  world().RunFrames(10);
  EXPECT_EQ(server_->Requests().size(), 1u) << "no retry";
  EXPECT_EQ(host.deviceUtil->script().CallsOf("showMessageBox").size(), 1u);
}

TEST_F(FullDiskTest, ResourcesThatDoNotFitLeaveTheOldSetAndVersion) {
  const std::map<std::string, std::string> old = {{"a.txt", "alpha"}, {"b.bin", "beta"}};
  for (const auto& [path, content] : old) hx::testing::WriteText(Data() / path, content);
  hx::testing::WriteText(Data() / "filelist.config", hx::testing::LocalListOf(old));
  // The new a.txt fits on the disk and the 100 KiB b.bin does not. Putting a.txt in place alone
  // would mix two versions, so it has to stay the old one, with no ".down" file left behind.
  ServeTree({{"a.txt", "alpha 2"}, {"b.bin", std::string(100 * 1024, 'b')}});
  ASSERT_TRUE(RunUpdate(FaultReply("1.02.3.9")));
  EXPECT_EQ(receiver_->calls, 1);
  for (const auto& [path, content] : old) {
    EXPECT_EQ(hx::testing::ReadText(Data() / path), content) << path;
    EXPECT_FALSE(fs::exists(Data() / (path + ".down"))) << path;
  }
  EXPECT_EQ(hx::testing::ReadText(Data() / "filelist.config"), hx::testing::LocalListOf(old));
  EXPECT_EQ(Commons::version(), "1.02.3.4");
}

// The name is taken relative to the data folder. With a digest in the reply, an empty name, an
// absent file and changed content are each refused, and only matching content passes.
TEST_F(ControllerRunTest, ThePackageCheckFailsClosed) {
  auto controller = world().CreateObject("updateVersion")->AddComponent<DynamicDownload>();
  DynamicDownload::dui = FaultReply("1.02.3.4");
  DynamicDownload::dui->apkmd5 = hx::testing::Md5Hex("x");
  EXPECT_FALSE(controller->CheckApkMd5("missing.apk"));
  EXPECT_FALSE(controller->CheckApkMd5(""));
  hx::testing::WriteText(Data() / "p.apk", "x");
  EXPECT_TRUE(controller->CheckApkMd5("p.apk"));
  hx::testing::WriteText(Data() / "p.apk", "y");
  EXPECT_FALSE(controller->CheckApkMd5("p.apk"));
  DynamicDownload::dui->apkmd5 = "";
  // The file does not exist and is accepted even so: without a digest the check does not depend on
  // the file.
  EXPECT_TRUE(controller->CheckApkMd5("missing.apk")) << "no digest in the reply accepts any package";
}

}  // namespace
