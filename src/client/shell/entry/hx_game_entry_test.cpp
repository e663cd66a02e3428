/*
 * Checks the entry component by running it in a simulated world. A test prepares the channel
 * configuration, the servers and the scene first, because creation and the opening frames read
 * them, then creates the entry and steps frames by hand. Results are read from the entry's fields,
 * from process-wide statics such as BaseConfig and DynamicDownload, from the calls recorded on the
 * scripted native host and from the log. Time is simulated too, so waits of many seconds cost just
 * frames or a clock advance. Within one test the sections build on the state left by the earlier
 * ones.
 */
#include "client/shell/entry/hx_game_entry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/config/common.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/text/float_message_sink.h"
#include "client/core/versions/commons.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/platform/sdk/sdk_util_handler.h"
#include "client/resources/manager/resource_manager.h"
#include "client/ui/sound/audio_manager.h"
#include "client/scripting/host/lua_manager.h"
#include "client/shell/entry/entry_test_support.h"
#include "client/shell/entry/crash_report_client.h"
#include "client/shell/startup/launch_view.h"
#include "client/shell/startup/login_bg_view.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/core/config/game_const.h"
#include "client/resources/copier/copy_res_componet.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/controller/dynamic_update_info.h"
#include "widgets/core/root.h"
#include "luabind/stack.h"
#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/app/system_info.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace {

using hx::testing::EncipheredReply;
using hx::testing::PlatformTestServer;
using RunState = HxGameEntry::RunState;
using TemplatePlugins::Log::LogManager;
using TemplatePlugins::Utility::OstavEngineHelperFunc;

// Adds to EntryTest what these tests share: a host profile with channel 3001, a record of when
// notices were shown and a port that refuses connections.
class HxGameEntryTest : public hx::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    UseChannel(R"({"channelID":3001})");
    // The handler keeps the time of a notice and drops its text, so tests can count notices and
    // measure the gaps between them but cannot tell one wording from another.
    hx::FloatMessageSink::handler = [this](const std::string& text) { notices.push_back(Now()); (void)text; };
  }

  // The channel configuration the native host hands over (the offer's answers wait for the test).
  void UseChannel(const std::string& config) {
    // Changes the configuration in the kept profile and registers the host again, so the profile's
    // other settings survive. It has to run before CreateEntry, since creation already takes the
    // channel id and version from it.
    profile_.channelConfig = config;
    RegisterHost(profile_);
  }
  // The funnel steps that reached the Android native module.
  std::vector<int32_t> NativeSteps() {
    // Keeps the recorded order and any repeats, so comparing with an exact list also catches a
    // step reported twice or out of turn. std::get throws if the argument was not passed as a
    // 32-bit integer.
    std::vector<int32_t> steps;
    for (const auto& call : host_.deviceUtil->script().CallsOf("triggerStep")) steps.push_back(std::get<int32_t>(call.args[0]));
    return steps;
  }

  // A frame-2 attempt that never gets far: the API host refuses.
  void RefuseConfiguration() {
    ServeAllFormsOn(refused_.port());
  }

  native::HostProfile profile_;
  std::vector<double> notices;
  // Lives as long as the fixture, so the port number given to ServeAllFormsOn stays valid for the
  // whole test, later attempts included.
  hx::testing::RefusingPort refused_;
};

TEST_F(HxGameEntryTest, CreationAppliesTheDeviceAndEditorSettings) {
  UseChannel(R"({"channelID":3001,"version":"2.0.1.7"})");
  world().application().set_platform(engine::RuntimePlatform::Android);
  // Layer 9 is named before creation because the entry looks the number up by name; LayerHide must
  // then come out as 9.
  world().layers().SetName(9, "Hide");
  // The callback plays the part of the editor: it fills the fields before the entry's creation
  // code reads them. Setting them on the returned entry would be too late for the copies in
  // BaseConfig and Commons.
  auto entry = CreateEntry([](HxGameEntry& e, GlobalConfig& config) {
    e.reversion = "r42";
    config.dynamicLoad = false;
    config.showMillesimal = true;
    config.splitResources = true;
    config.pathBlur = true;
    config.showGizmos = true;
    config.showWebTest = true;
    config.skinID = 3;
  });
  EXPECT_EQ(HxGameEntry::MyHxGameEntry(), entry);
  EXPECT_EQ(Commons::MainBehaviour(), entry);
  EXPECT_EQ(entry->_game->mainWenkBehaviour(), entry);
  EXPECT_TRUE(BaseConfig::dynamicLoad) << "dynamic loading is always on";
  EXPECT_TRUE(entry->globalConfig->dynamicLoad);
  EXPECT_TRUE(BaseConfig::showMillesimal && BaseConfig::splitResources && BaseConfig::pathBlur &&
              BaseConfig::showGizmoz && BaseConfig::showWebTest);
  EXPECT_FALSE(BaseConfig::guidebug);
  EXPECT_EQ(Commons::skinID, 3);
  EXPECT_EQ(Commons::Revision, "r42");
  EXPECT_EQ(CommonVariable::LayerHide, 9);
  EXPECT_EQ(entry->strBuildVersion, "2.0.1.7") << "the channel's version replaces the editor's";
  EXPECT_EQ(CopyResComponet::BuildVersion(), "2.0.1.7") << "the first-launch copy compares with the entry's version";
  EXPECT_TRUE(BaseConfig::is64BitDevice);
  EXPECT_EQ(Common::GetTokeId(), 3001u);

  const engine::Screen& screen = world().screen();
  EXPECT_EQ(screen.orientation(), engine::ScreenOrientation::AutoRotation);
  EXPECT_TRUE(screen.autorotateToLandscapeLeft() && screen.autorotateToLandscapeRight());
  EXPECT_FALSE(screen.autorotateToPortrait() || screen.autorotateToPortraitUpsideDown());
  EXPECT_EQ(screen.sleepTimeout(), engine::SleepTimeout::NeverSleep);

  EXPECT_EQ(world().application().backgroundLoadingPriority(), engine::BackgroundLoadingPriority::High)
      << "the start hook loads at high priority";
  EXPECT_EQ(ResourceManager::MAXLOAD, 100);
  // Step 93 comes from the start hook that runs before the scene, 94 to 96 from creation itself.
  // The platform was set to Android above so that they reach the native module.
  EXPECT_EQ(NativeSteps(), (std::vector<int32_t>{93, 94, 95, 96})) << "Android's funnel steps go native";
  EXPECT_EQ(UserLostAnalysis::Instance()->ChannleID, 3001u);
  EXPECT_EQ(LogManager::GetInstance().loglevel.load(), LogManager::LOGLEVEL::ERROR);
  EXPECT_EQ(entry->gameObject()->GetComponent<OstavGuiConsole>(), nullptr);
}

// Counterpart of the creation test, where the flag is off: there the log level is ERROR and no
// console is attached, here it is INFO and the console sits on the entry's own object.
TEST_F(HxGameEntryTest, TheDebugFlagOpensTheConsole) {
  auto entry = CreateEntry([](HxGameEntry&, GlobalConfig& config) { config.guidebug = true; });
  EXPECT_EQ(LogManager::GetInstance().loglevel.load(), LogManager::LOGLEVEL::INFO);
  EXPECT_NE(entry->gameObject()->GetComponent<OstavGuiConsole>(), nullptr);
}

TEST_F(HxGameEntryTest, LowMemoryDevices) {
  struct Case {
    engine::RuntimePlatform platform;
    int32_t megabytes;
    bool low;
  };
  // The cases stand on both sides of the limits, which are inclusive: 2048 MB on Android and 512
  // MB on iOS still count as low. The Linux case shows that 512 MB is not low on every platform.
  const std::vector<Case> cases = {{engine::RuntimePlatform::Android, 2048, true},
                                   {engine::RuntimePlatform::Android, 2049, false},
                                   {engine::RuntimePlatform::IPhonePlayer, 512, true},
                                   {engine::RuntimePlatform::IPhonePlayer, 513, false},
                                   {engine::RuntimePlatform::LinuxPlayer, 512, false}};
  for (const Case& c : cases) {
    world().application().set_platform(c.platform);
    world().systemInfo().set_systemMemorySize(c.megabytes);
    // Starts from the opposite of the expected answer, so a creation that never wrote the flag
    // would fail instead of passing on the value left by the previous case.
    CustPlayerPrefs::isLowMemoryDevice = !c.low;
    CreateEntry();
    EXPECT_EQ(CustPlayerPrefs::isLowMemoryDevice, c.low) << c.megabytes;
    // The size is kept in bytes and needs 64 bits: 2048 * 1048576 is 2147483648, one more than a
    // signed 32-bit integer holds. Hence the widening before the multiplication.
    EXPECT_EQ(CustPlayerPrefs::MemorySize, int64_t{c.megabytes} * 1048576);
  }
}

// Without a GlobalConfig the guarded part of creation gives up early and silently. The token
// request and the funnel steps must not depend on it, because the request URL is built later from
// an entry in this state too.
TEST_F(HxGameEntryTest, TheChannelTokenIsRequestedEvenWhenTheCreationBlockFails) {
  world().application().set_platform(engine::RuntimePlatform::Android);
  auto entry = CreateEntry({}, /*withGlobalConfig=*/false);
  EXPECT_EQ(HxGameEntry::MyHxGameEntry(), nullptr) << "the silent block stopped before registering";
  ASSERT_TRUE(Common::IsTokeIdInit());
  EXPECT_EQ(Common::GetTokeId(), 3001u);
  EXPECT_NO_THROW(entry->GetHttpGetUrl());
  EXPECT_EQ(NativeSteps(), (std::vector<int32_t>{93, 94, 95, 96})) << "the steps after the block still run";
}

TEST_F(HxGameEntryTest, TheStartTaskTakesThreeFrames) {
  UseChannel(R"({"channelID":3001,"bugly":true})");
  // The request that starts in the third frame is refused, so no reply can arrive and change the
  // state under the checks.
  RefuseConfiguration();
  world().application().set_platform(engine::RuntimePlatform::Android);
  // The root must be in the scene before the first step, since frame 0 looks it up and the update
  // object is later parented to it.
  auto uiRoot = world().CreateObject("UI Root");
  auto root = uiRoot->AddComponent<widgets::Root>();
  std::vector<std::string> crash;
  CrashReportClient::start = [&](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    crash = {a, b, c, d};
  };
  auto entry = CreateEntry();
  // Set beforehand so that the last check means something: the flag is false by default, and
  // finding it false after the third frame shows that the start task cleared it.
  entry->set_Pause(true);

  Step();
  EXPECT_EQ(GameConst::uiRoot, root) << "frame 0 finds the UI root";
  EXPECT_TRUE(ResourceManager::HasInstance()) << "the first shader's load made the resource manager";
  EXPECT_TRUE(BaseConfig::isFirstLaunch) << "no stored flag is a first launch";
  EXPECT_TRUE(entry->_game->machine_Id_Raw.empty());
  Step();
  const std::string device = world().systemInfo().deviceUniqueIdentifier();
  EXPECT_EQ(entry->_game->machine_Id_Raw, device);
  EXPECT_EQ(entry->_game->machine_id_md5_raw, OstavEngineHelperFunc::GetMD5Raw(device));
  // machine_Id holds the characters of the digest text one by one, not the decoded digest bytes,
  // so joining them gives the same string.
  EXPECT_EQ(std::string(entry->_game->machine_Id->begin(), entry->_game->machine_Id->end()),
            entry->_game->machine_id_md5_raw);
  // The arguments arrive as channel id, client version, device digest and Android id digest. The
  // last is the digest of the bytes of "desktop-device", spelled out here because this overload of
  // GetMD5 takes a byte vector.
  EXPECT_EQ(crash, (std::vector<std::string>{"3001", "1.2.3.4", entry->_game->machine_id_md5_raw,
                                             OstavEngineHelperFunc::GetMD5(std::vector<uint8_t>{
                                                 'd', 'e', 's', 'k', 't', 'o', 'p', '-', 'd', 'e', 'v', 'i', 'c', 'e'})}));
  EXPECT_EQ(NativeSteps().back(), 100);
  EXPECT_EQ(UserLostAnalysis::Instance()->machine_id_md5_raw, entry->_game->machine_id_md5_raw);
  // These two checks close the second frame: neither the request nor the update object may exist
  // yet, which pins both to the third frame.
  EXPECT_EQ(entry->ct, nullptr);
  EXPECT_EQ(world().Find("updateVersion"), nullptr);
  Step();
  EXPECT_NE(entry->ct, nullptr) << "the configuration request starts in the third frame";
  auto update = world().Find("updateVersion");
  ASSERT_NE(update, nullptr) << "and the update object with the copier";
  EXPECT_EQ(update->transform()->parent(), uiRoot->transform());
  EXPECT_EQ(update->GetComponent<CopyResComponet>(), DynamicDownload::copyResComponet);
  EXPECT_FALSE(entry->Pause());
}

// The channel asks for crash reports as in the previous test, but no start hook is set. That must
// end in a log line, and the third frame must still start the request.
TEST_F(HxGameEntryTest, WithoutACrashReportClientTheStartGoesOn) {
  UseChannel(R"({"channelID":3001,"bugly":true})");
  RefuseConfiguration();
  auto entry = CreateEntry();
  Step(3);
  EXPECT_TRUE(hx::testing::Logged("no crash-report client in this build"));
  EXPECT_NE(entry->ct, nullptr);
}

// The real screens: the launch screen from its bundle, its end, the login-background screen, and the hot
// update started with the reply record once it is in.
TEST_F(HxGameEntryTest, TheLaunchScreensEndStartsTheWaitAndTheLoginBackground) {
  PlatformTestServer server;
  // The reply has to be in place before the entry is created, because the request goes out by
  // itself a few frames later.
  server.SetConfigReply(EncipheredReply(R"({"data":{"dwUpdate":1,"DebugDevice":"X,Y"}})"));
  Route(server.port(), server.port());
  world().CreateObject("UI Root")->AddComponent<widgets::Root>();
  WriteFirstShader();
  WriteStartupScreens();
  auto entry = CreateEntry();
  // Bundles load over a number of frames that is not fixed, so the test waits for the result
  // instead of stepping a set count.
  ASSERT_TRUE(StepUntil([] { return LoginBGView::Instance() != nullptr; }))
      << "the launch screen opens once the first shader is in, and its end opens the login background";
  EXPECT_EQ(entry->currentState, RunState::Running);
  EXPECT_EQ(LoginBGView::go_loginBGView->transform()->parent(), GameConst::uiRootTransform);
  ASSERT_TRUE(StepUntil([] { return DynamicDownload::Instance() != nullptr; }));
  auto update = DynamicDownload::Instance();
  EXPECT_EQ(update->gameObject()->name(), "updateVersion");
  EXPECT_EQ(update->eventReceiver, entry->gameObject());
  EXPECT_EQ(update->functionNameOnLoadR1, "CallBackLogin");
  // The controller holds the very record the entry parsed, not an equal copy, so a change made
  // through one is seen through the other.
  EXPECT_EQ(DynamicDownload::dui, entry->dui);
  ASSERT_TRUE(StepUntil([] { return !LaunchView::view; })) << "the login background closes the launch screen";
  EXPECT_EQ(entry->machineIDDebug, "X,Y");
  EXPECT_EQ(entry->gameObject()->GetComponent<OstavGuiConsole>(), nullptr) << "this device is not listed";
  // The reply listed "X,Y", which does not contain this device's digest, so no console came up.
  // With the digest as the second id of the list the same check matches and attaches it.
  EXPECT_TRUE(entry->NeedOpenConsole(entry->_game->machine_id_md5_raw, "X," + entry->_game->machine_id_md5_raw));
  EXPECT_NE(entry->gameObject()->GetComponent<OstavGuiConsole>(), nullptr);
}

TEST_F(HxGameEntryTest, TheNoReplyNoticeCountsFromTheLatestAttempt) {
  PlatformTestServer server;
  server.HangConfig();
  ServeAllFormsOn(server.port());
  // A quarter second per frame makes the wait of 15 s take 60 frames and sets the precision of the
  // time bounds below.
  SetFrameDelta(0.25);
  auto entry = CreateEntry();
  ASSERT_TRUE(StepUntil([&] { return entry->ct != nullptr; }));
  const double first = Now();
  // Called by hand because this test has no launch screen to close; it starts the wait task that
  // counts towards the notice.
  entry->DoAfterLaunchSDK();
  // Holding the old coroutine keeps its address in use, so a differing pointer can only mean that
  // a new attempt was started.
  auto second = entry->ct;
  ASSERT_TRUE(StepUntil([&] { return entry->ct != second; }, 100));
  const double retried = Now();
  second = entry->ct;
  ASSERT_TRUE(StepUntil([&] { return entry->ct != second; }, 100));

  ASSERT_EQ(notices.size(), 2u) << "one notice per hanging attempt";
  // The upper bound leaves two frames of 0.25 s. The second lower bound is looser, at 14.0,
  // because that attempt is timed from the frame in which the test noticed it.
  EXPECT_GE(notices[0] - first, 15.0);
  EXPECT_LE(notices[0] - first, 15.5);
  EXPECT_GE(notices[1] - retried, 14.0) << "the second attempt started the count again";
  EXPECT_LE(notices[1] - retried, 15.5);
}

TEST_F(HxGameEntryTest, TheLaunchScreenClosingDuringTheSettingsOfferKeepsOpenApnAndShowsNoNotice) {
  native::HostProfile profile;
  // The offer stays open until the test answers it. An automatic answer would start the next
  // attempt and end the state being examined.
  profile.networkSettingsAnswer = native::AutoAnswer::Wait;
  RegisterHost(profile);
  RefuseConfiguration();
  auto entry = CreateEntry();
  ASSERT_TRUE(StepUntil([&] { return entry->mBoApnOpen; }));
  entry->DoAfterLaunchSDK();
  EXPECT_EQ(entry->currentState, RunState::OpenApn);
  SetFrameDelta(0.25);
  // 160 frames of 0.25 s are 40 s, well past the 15 s after which a hanging request shows its
  // notice, so the silence is not just a matter of waiting too briefly.
  Step(160);
  EXPECT_TRUE(notices.empty());
  EXPECT_LT(entry->fMessageWaitTime, 0) << "the count goes on falling";

  // So the offer's answer still starts the next attempt.
  const auto attempt = entry->ct;
  // "Main" is the name of the entry's scene object, and the step gives the posted message a frame
  // in which to be handled.
  world().PostMessage("Main", HxGameEntry::kRetryMessage);
  Step();
  EXPECT_NE(entry->ct, attempt);
  EXPECT_FALSE(entry->mBoApnOpen);
}

TEST_F(HxGameEntryTest, PauseAndResume) {
  RefuseConfiguration();
  auto entry = CreateEntry();
  Step();  // the engine sends application events to started components
  entry->currentState = RunState::Running;
  engine::VirtualClock& clock = *world().virtualClock();
  // The length of a pause is what the virtual clock advances between the two events, so the
  // one-second limit can be tested exactly.
  auto pauseFor = [&](double seconds) {
    world().SetApplicationPaused(true);
    clock.Advance(seconds);
    world().SetApplicationPaused(false);
  };

  world().SetApplicationPaused(true);
  EXPECT_TRUE(entry->pause && entry->firstPause);
  EXPECT_FALSE(entry->Pause()) << "the first pause event only sets the flags";
  world().SetApplicationPaused(false);

  world().SetApplicationPaused(true);
  EXPECT_TRUE(entry->Pause());
  clock.Advance(0.9);
  world().SetApplicationPaused(false);
  EXPECT_FALSE(entry->pause);
  EXPECT_TRUE(entry->Pause()) << "0.9 s changes nothing";

  pauseFor(1.0);
  EXPECT_FALSE(entry->Pause()) << "1.0 s resumes the game";

  world().SetApplicationPaused(true);
  entry->PauseLogic(false, true);
  EXPECT_FALSE(entry->Pause()) << "a forced resume needs no wait";

  // The offer blocks the resume, not the pause: the flag was false before, the pause event sets
  // it, and the return after 5 s leaves it set.
  entry->mBoApnOpen = true;
  pauseFor(5);
  EXPECT_TRUE(entry->Pause()) << "nothing while the settings offer is open";
  entry->currentState = RunState::OpenApn;
  const auto attempt = entry->ct;
  pauseFor(5);
  EXPECT_EQ(entry->ct, attempt);

  // With the offer closed, the same OpenApn state now reacts. The pause flag is still true from
  // the earlier section, which shows that this branch does not touch it.
  entry->mBoApnOpen = false;
  pauseFor(1.0);
  EXPECT_NE(entry->ct, attempt) << "a resume in OpenApn starts the next attempt";
  EXPECT_TRUE(entry->Pause()) << "and leaves the game's pause flag alone";

  entry->currentState = RunState::Init;
  entry->set_Pause(false);
  const auto before = entry->ct;
  pauseFor(3);
  EXPECT_FALSE(entry->Pause());
  EXPECT_EQ(entry->ct, before) << "Init only records the time";
}

TEST_F(HxGameEntryTest, NamedMessagesFromTheHost) {
  auto entry = CreateEntry();
  auto send = [&](const std::string& message, std::string argument = {}) {
    world().PostMessage("Main", message, argument);
    Step();
  };
  send("confirmUpdateResourceFailed");  // no update controller yet: nothing to fail
  // A held controller (its object inactive, so only the answers move its state).
  DynamicDownload::StartDownload(entry->gameObject(), "CallBackLogin", nullptr);
  auto update = DynamicDownload::Instance();
  ASSERT_NE(update, nullptr);
  // An inactive object gets no frame updates, so the controller cannot move on by itself between
  // an answer and the reading of its state.
  update->gameObject()->SetActive(false);
  std::vector<DynamicDownload::STATE> seen;
  auto answer = [&](const std::string& message, std::string argument = {}) {
    // Resetting to NONE separates the answers. Without it, the refused "yes" would show the state
    // left by the answer before and look as if it had been forwarded.
    update->UpdateState(DynamicDownload::STATE::NONE);
    send(message, std::move(argument));
    seen.push_back(update->state());
  };
  SDKUtilHandler::Instance().Start(entry->gameObject());
  send("_Callback", R"({"status":1,"platform":61,"action":11,"res":{"order":"x"}})");
  ASSERT_TRUE(SDKUtilHandler::Instance().GetRequestResult(61, 11));
  EXPECT_EQ(SDKUtilHandler::Instance().GetRequestResult(61, 11)->dump(), R"({"order":"x"})") << "the SDK's answer";
  answer("confirmForceUpdateType", "TRUE");
  answer("confirmResourceUpdateType", "False");
  answer("confirmForceUpdateType", "yes");
  answer("confirmUpdateResourceFailed");
  using S = DynamicDownload::STATE;
  // "TRUE" and "False" pass in spite of their letter case and move the controller on. "yes" throws
  // before the forwarding call, so the third entry remains NONE.
  EXPECT_EQ(seen, (std::vector<S>{S::UPDATE_RUN, S::VERSION_CHECK_END, S::NONE, S::DOWNLOAD_FAIL}));
  EXPECT_TRUE(hx::testing::Logged("confirmForceUpdateType: \"yes\" is not a boolean text"));

  send("confirmDownloadApkByWeb", "1");
  EXPECT_FALSE(world().application().quitRequested()) << "no reply: nothing to open, nothing to quit";
  EXPECT_TRUE(hx::testing::Logged("confirmDownloadApkByWeb: no configuration reply"));
  // With a record present the same message opens the page and then quits. The three messages that
  // follow quit without needing the record, bringing the count from 1 to 4.
  entry->dui = std::make_shared<DynamicUpdateInfo>();
  entry->dui->appurl = "https://dl.test/app.html";
  send("confirmDownloadApkByWeb", "1");
  EXPECT_EQ(host_.deviceUtil->script().CallsOf("OpenUrl").size(), 1u);
  EXPECT_EQ(world().application().quitCount(), 1);
  for (const char* quitting : {"confirmDownloadApkFailed", "updateAppOk", "updateAppCancel"}) send(quitting);
  EXPECT_EQ(world().application().quitCount(), 4);
}

// The login hand-over, twice: what happens once stays once; the sound manager is attached again.
TEST_F(HxGameEntryTest, TheLoginHandOverStartsTheScriptsOnce) {
  RefuseConfiguration();
  auto camera = world().CreateObject("Main Camera");
  camera->set_tag("MainCamera");
  camera->AddComponent<engine::Camera>();
  auto folders = app().folders();
  folders.streamingAssetsPath = HX_SCRIPT_PACKAGE;
  app().set_folders(folders);
  auto entry = CreateEntry();
  // Must come after CreateEntry, which sets the flag to true, and before the script state is
  // initialised, so that the 32-bit scripts are picked.
  BaseConfig::is64BitDevice = false;  // the test package holds the 32-bit scripts
  LuaManager::Instance().InitLuaState();

  world().PostMessage("Main", "CallBackLogin");
  Step();
  EXPECT_TRUE(entry->isOpenLoginRunned);
  EXPECT_EQ(camera->tag(), "Untagged");
  const auto sound = TemplatePlugins::AudioMgr::AudioManager::shareAudioManager()->gameObject();
  EXPECT_EQ(sound->name(), "AudioMgr");
  EXPECT_EQ(sound->transform()->parent(), entry->transform()) << "the sound manager rides on the entry's object";
  ASSERT_TRUE(StepUntil([] { return LuaManager::inited; }));

  // Moves the sound object away first. Attaching it again resets the local position to zero, which
  // is the visible sign that the second hand-over did so.
  sound->transform()->set_localPosition(engine::Vector3{1, 2, 3});
  // Called directly, not posted, so the effects can be checked without stepping a frame.
  entry->CallBackLogin();
  EXPECT_EQ(sound->transform()->localPosition(), engine::Vector3::zero()) << "attached again";
  const auto sdkObjects = host_.sdkUtilAction->script().CallsOf("<init>");
  ASSERT_EQ(sdkObjects.size(), 1u) << "the SDK bridge starts once";
  EXPECT_EQ(sdkObjects[0].args[0], engine::java::JavaValue(std::string("Main"))) << "answering on the entry's object";
  EXPECT_EQ(host_.deviceUtil->script().CallsOf("InitX5").size(), 1u);
  auto& lua = *LuaManager::Instance().LuaState();
  // Counts how often "Main" stands in the script-side log. The result goes through the global
  // Probe as text, the way the later script checks return theirs too.
  lua.DoString(R"(local n = 0 for _, v in ipairs(HostLog) do if v == "Main" then n = n + 1 end end Probe = tostring(n))");
  EXPECT_EQ(lua.GetTable("_G").Get<std::string>("Probe"), "1") << "the scripts start once";

  // The scripts reach the entry and the reply record it holds.
  entry->dui = std::make_shared<DynamicUpdateInfo>();
  entry->dui->version = "1.02.3.0045";
  entry->dui->appurl = "https://dl.test/app.apk";
  entry->dui->set_serverStatus(1);
  entry->urlLServerAdressArr = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"10.0.0.1:8600"});
  lua.DoString(R"(
    local entry = HxGameEntry.MyHxGameEntry
    local dui = entry.dui
    Probe = dui.version .. "|" .. dui.appurl .. "|" .. dui.serverStatus .. "|" .. tostring(dui.getHttpF) .. "|" ..
            entry.urlLServer .. ":" .. entry.LServerPort
    entry.Pause = true
    HxGameEntryLua = { calls = 0 }
    function HxGameEntryLua.GGameBackPlay() HxGameEntryLua.calls = HxGameEntryLua.calls + 1 end
  )");
  EXPECT_EQ(lua.GetTable("_G").Get<std::string>("Probe"), "1.02.3.0045|https://dl.test/app.apk|1|false|10.0.0.1:8600");
  EXPECT_TRUE(entry->Pause());
  // Scripts may read the static entry but not replace it; the assignment raises an error on the
  // host side.
  EXPECT_THROW(lua.DoString("HxGameEntry.MyHxGameEntry = nil"), std::exception);

  // A pause in the running state tells the scripts.
  entry->currentState = RunState::Running;
  // The first pause event just sets the flags, so of the two pauses only the second reaches
  // GGameBackPlay, and the counter ends at 1.
  world().SetApplicationPaused(true);
  world().SetApplicationPaused(false);
  world().SetApplicationPaused(true);
  lua.DoString("Probe = tostring(HxGameEntryLua.calls)");
  EXPECT_EQ(lua.GetTable("_G").Get<std::string>("Probe"), "1");
}

}  // namespace
