/*
 * Carries the client from the first scene to the start of the Lua code, then passes on frames,
 * pause, focus and destruction. Awake applies settings, requests the channel token and hooks the
 * log; Start runs Initialize, which opens the launch screen and, two frames later, starts
 * DoHttpRequest. From there two paths run side by side: the end of the launch screen leads to
 * GGameEntry, whose RunDynamicDownload task waits until dui is set. The download then starts with
 * CallBackLogin as its named continuation, which ends in StartCodeLogic. What a later resume does
 * depends on currentState, mBoApnOpen and sDataTime.
 */
#include "client/shell/entry/hx_game_entry.h"

#include <exception>
#include <stdexcept>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/config/common.h"
#include "client/core/config/game_const.h"
#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/prefs/language_manager.h"
#include "client/core/prefs/view_visibility_manager.h"
#include "client/core/text/float_message_sink.h"
#include "client/core/versions/commons.h"
#include "client/platform/channel/channel_bridge.h"
#include "client/platform/device/device_interface.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/platform/sdk/sdk_util_handler.h"
#include "client/resources/manager/resource_manager.h"
#include "client/scripting/host/lua_manager.h"
#include "client/shell/entry/crash_report_client.h"
#include "client/shell/startup/launch_view.h"
#include "client/shell/startup/login_bg_view.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/ui/scene/scene_helper_func.h"
#include "client/ui/sound/audio_manager.h"
#include "client/update/apply/staged_update.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/controller/dynamic_update_info.h"
#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/app/system_info.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/log/engine_log.h"

using TemplatePlugins::Log::LogManager;
using TemplatePlugins::Utility::OstavEngineHelperFunc;

namespace {

void TriggerStep(E_USERLOST_STEP step) { UserLostAnalysis::JavaTriggerStep(step); }

engine::RuntimePlatform RunningPlatform() { return engine::World::Current().application().platform(); }

void LogErrorWithTrace(const std::exception& e) {
  LogManager::GetInstance().error("{0}\n{1}", std::string(e.what()), hx::CurrentStackTrace());
}

}  // namespace

// --- Process and construction.

void HxGameEntry::OnGameStart() {
  ResourceManager::SetLoadingPriority(true);
  CS::DeviceInterface::Init();
  TriggerStep(E_USERLOST_STEP::MainStartup);
}

void HxGameEntry::ResetStatics() {
  // A live entry's callback goes first, so no logging thread reaches statics that are being reset.
  if (m_HxGameEntry) m_HxGameEntry->RemoveLogCallback();
  // The static holds a shared reference, so the entry can outlive its scene object until this is
  // dropped.
  m_HxGameEntry.reset();
}

HxGameEntry::HxGameEntry()
    : _game(Varlin::Q9::HxGame::_globalInstance()), sDataTime(engine::World::Current().UtcNow()) {
  // Done in the constructor, so it precedes Awake and every setting applied there.
  RegisterMessages();
}

HxGameEntry::~HxGameEntry() = default;

void HxGameEntry::set_globalConfigBehaviour(const std::shared_ptr<engine::WenkBehaviour>& value) {
  // Null is accepted and clears the field. A component of another type throws before globalConfig
  // is touched, so the old value survives.
  auto config = std::dynamic_pointer_cast<GlobalConfig>(value);
  if (value && !config) throw std::invalid_argument("HxGameEntry.globalConfig takes a GlobalConfig component");
  globalConfig = std::move(config);
}

// --- Creation.

void HxGameEntry::Awake() { Awake_IEnumerator(); }

// The creation task never waits, so it runs as one call.
void HxGameEntry::Awake_IEnumerator() {
  try {
    ApplyCreationSettings();
  } catch (...) {
    // Kept as the game has it: a failing setting ends the block silently and start-up goes on.
  }
  // Outside the silent block, so the token exists whatever failed above: every request needs it.
  RequestChannelToken();

  if (RunningPlatform() == engine::RuntimePlatform::IPhonePlayer) TriggerStep(E_USERLOST_STEP::Startup);
  TriggerStep(E_USERLOST_STEP::Awake);
  OInitLog();
  try {
    TriggerStep(E_USERLOST_STEP::ChannelJ);
    TriggerStep(E_USERLOST_STEP::ChannelJR);
  } catch (const std::exception& e) {
    engine::EngineLog::Error("2" + std::string(e.what()) + hx::CurrentStackTrace());
  }
}

void HxGameEntry::ApplyCreationSettings() {
  engine::World& world = engine::World::Current();
  LanguageManager::Instance();

  globalConfig = gameObject()->GetComponent<GlobalConfig>();
  // The throw is swallowed by Awake_IEnumerator, so everything below is skipped together: screen,
  // main behaviour, m_HxGameEntry, the BaseConfig copies and the memory figures. Token request and
  // log set-up still follow.
  if (!globalConfig) throw std::runtime_error("no GlobalConfig on the entry's object");
  // Overrides whatever the scene has set. The copy into BaseConfig below is what later turns on
  // the update steps in Initialize.
  globalConfig->dynamicLoad = true;

  SetScreen();

  // Gives the game a shared reference to this entry while the entry holds the game; OnDestroy has
  // to break that cycle.
  _game->set_mainWenkBehaviour(SharedAs<engine::WenkBehaviour>());
  Commons::set_MainBehaviour(SharedAs<engine::WenkBehaviour>());
  m_HxGameEntry = SharedAs<HxGameEntry>();

  world.screen().set_sleepTimeout(engine::SleepTimeout::NeverSleep);

  BaseConfig::dynamicLoad = globalConfig->dynamicLoad;
  BaseConfig::showMillesimal = globalConfig->showMillesimal;
  BaseConfig::guidebug = globalConfig->guidebug;
  BaseConfig::splitResources = globalConfig->splitResources;
  BaseConfig::pathBlur = globalConfig->pathBlur;
  BaseConfig::showGizmoz = globalConfig->showGizmos;
  BaseConfig::showWebTest = globalConfig->showWebTest;
  Commons::skinID = globalConfig->skinID;
  Commons::Revision = reversion;

  CommonVariable::LayerHide = world.layers().NameToLayer("Hide");

  // The bridge's version wins when it has one; otherwise the value set in the editor stays.
  // StartCrashReport reads the result later.
  if (const auto& version = ChannelBridge::Instance().Version()) strBuildVersion = *version;

  const int32_t megabytes = world.systemInfo().systemMemorySize();
  // Widened before multiplying, because 2048 MB is already 2147483648 bytes, one more than int32_t
  // can hold.
  CustPlayerPrefs::MemorySize = static_cast<int64_t>(megabytes) * 1048576;
  const engine::RuntimePlatform platform = world.application().platform();
  // Both limits are inclusive: an Android device reporting 2048 MB counts as low, one reporting
  // 2049 does not. On other platforms the flag is false.
  CustPlayerPrefs::isLowMemoryDevice = (platform == engine::RuntimePlatform::Android && megabytes <= 2048) ||
                                       (platform == engine::RuntimePlatform::IPhonePlayer && megabytes <= 512);

  // Measures the pointer size of the running build, so a 32-bit build reports false even on 64-bit
  // hardware.
  BaseConfig::is64BitDevice = sizeof(void*) == 8;
}

void HxGameEntry::RequestChannelToken() {
  try {
    Common::RequestTokeId();
  } catch (const std::exception& e) {
    LogErrorWithTrace(e);
  }
  // A separate try block, so the id is still read and stored when the request above has thrown.
  try {
    UserLostAnalysis::Instance()->ChannleID = Common::GetTokeId();
  } catch (const std::exception& e) {
    LogErrorWithTrace(e);
  }
}

void HxGameEntry::SetScreen() {
  engine::Screen& screen = engine::World::Current().screen();
  // Auto-rotation is narrowed to the two landscape directions by the four switches that follow.
  screen.set_orientation(engine::ScreenOrientation::AutoRotation);
  screen.set_autorotateToLandscapeLeft(true);
  screen.set_autorotateToLandscapeRight(true);
  screen.set_autorotateToPortrait(false);
  screen.set_autorotateToPortraitUpsideDown(false);
}

void HxGameEntry::OInitLog() {
  // Made here on the main thread: the callback reads its words from any thread.
  ViewVisibilityManager::Instance();
  // The callback captures the queue weakly and never the entry itself. A log line arriving on
  // another thread during teardown either locks a live queue for the length of the call or does
  // nothing.
  std::weak_ptr<ErrorReportQueue> queue = errorReports_;
  logSubscription_ = ThreadedLogSubscription(
      [queue](const std::string& condition, const std::string& stackTrace, engine::LogType type) {
        if (auto alive = queue.lock()) alive->OnLogCallback(condition, stackTrace, type);
      });
  // Without guidebug only errors are logged at first; NeedOpenConsole can still raise the level
  // once the device list is known.
  if (!BaseConfig::guidebug) {
    LogManager::GetInstance().setLogLevel(LogManager::LOGLEVEL::ERROR);
  } else {
    LogManager::GetInstance().setLogLevel(LogManager::LOGLEVEL::INFO);
    AddConsole();
  }
}

void HxGameEntry::AddConsole() {
  // Checked first, so repeated calls leave a single console on the object.
  if (!gameObject()->GetComponent<OstavGuiConsole>()) gameObject()->AddComponent<OstavGuiConsole>();
}

// Reached from both ResetStatics and OnDestroy, so it may run twice for one entry.
void HxGameEntry::RemoveLogCallback() { logSubscription_.Reset(); }

// --- The start task, one step per frame.

void HxGameEntry::Start() { StartCoroutine(Initialize()); }

engine::Task HxGameEntry::Initialize() {
  // An update pass that a kill cut short is finished before anything reads the data folder.
  if (BaseConfig::dynamicLoad) StagedUpdate::CompletePending(CommonVariable::PersistentDataPath());
  GameConst::InitGameConst();
  LoadLaunchView();
  BaseConfig::isFirstLaunch = CustPlayerPrefs::isFirstLaunch();
  co_await engine::NextFrame{};

  // Must come before StartCrashReport, which passes on the digest computed here.
  GetTalkingDataID();
  if (ChannelBridge::Instance().Bugly()) StartCrashReport();
  TriggerStep(E_USERLOST_STEP::Boot);
  co_await engine::NextFrame{};

  // The task is started through Commons rather than on this component, so it is handed a shared
  // reference to the entry.
  ct = Commons::StartCoroutine(DoHttpRequest(SharedAs<HxGameEntry>()));
  if (BaseConfig::dynamicLoad) DynamicDownload::openUpdateObject();
  set_Pause(false);
}

void HxGameEntry::LoadLaunchView() {
  // Shader loading and the launch screen can finish after the entry is gone. Holding it weakly
  // avoids extending its life, and the inner callback goes on only if it still locks and passes
  // Alive.
  std::weak_ptr<HxGameEntry> weak = SharedAs<HxGameEntry>();
  ResourceManager::GetInstance().LoadFirstShader([weak] {
    LaunchView::Open([weak] {
      if (auto entry = weak.lock(); engine::Alive(entry)) entry->DoAfterLaunchSDK();
    });
  });
}

void HxGameEntry::GetTalkingDataID() {
  try {
    _game->machine_Id_Raw = engine::World::Current().systemInfo().deviceUniqueIdentifier();
    // An empty id leaves the digest and machine_Id as they were. DoAfterLaunchCompany tests the
    // same field and tries once more before login.
    if (_game->machine_Id_Raw.empty()) {
      LogManager::GetInstance().error("machine_Id_Raw 为null");
      return;
    }
    _game->machine_id_md5_raw = OstavEngineHelperFunc::GetMD5Raw(_game->machine_Id_Raw);
    _game->machine_Id = std::make_shared<std::vector<uint8_t>>(_game->machine_id_md5_raw.begin(),
                                                              _game->machine_id_md5_raw.end());
    UserLostAnalysis::Instance()->machine_id_md5_raw = _game->machine_id_md5_raw;
  } catch (const std::exception& e) {
    LogErrorWithTrace(e);
  }
}

void HxGameEntry::StartCrashReport() {
  try {
    const std::string channel = std::to_string(Common::GetTokeId());
    Commons::BuglyLoadVersion(strBuildVersion);
    const std::string androidId = CS::DeviceInterface::GetDeviceID();
    const std::string androidIdMd5 = OstavEngineHelperFunc::GetMD5(std::vector<uint8_t>(androidId.begin(), androidId.end()));
    // Tested because calling an empty std::function throws, which would turn a build without a
    // client into a logged error.
    if (CrashReportClient::start) {
      CrashReportClient::start(channel, Commons::version(), _game->machine_id_md5_raw, androidIdMd5);
    } else {
      engine::EngineLog::Log("HxGameEntry: no crash-report client in this build");
    }
  } catch (const std::exception& e) {
    LogErrorWithTrace(e);
  }
}

// --- The launch screen's end and the wait for the reply.

void HxGameEntry::DoAfterLaunchSDK() { GGameEntry(); }

void HxGameEntry::GGameEntry() {
  // OpenApn is kept, since PauseLogic relies on it to call ActivityGameEntry on resume instead of
  // simply lifting the pause.
  if (currentState != RunState::OpenApn) currentState = RunState::Running;
  Commons::StartCoroutine(RunDynamicDownload(SharedAs<HxGameEntry>()));
  LoginBGView::OpenLoginBGView();
}

engine::Task HxGameEntry::RunDynamicDownload(std::shared_ptr<HxGameEntry> self) {
  for (;;) {
    // The self parameter keeps the memory valid across each suspension, but not the component in
    // use. This test, repeated on every pass, ends the wait once the entry has been destroyed.
    if (!engine::Alive(self)) co_return;
    if (dui) {
      std::shared_ptr<engine::WenkBehaviour> main = Commons::MainBehaviour();
      // The method is named by text here, so renaming CallBackLogin means changing this string
      // too. The target object is null when no main behaviour is set.
      DynamicDownload::StartDownload(main ? main->gameObject() : nullptr, "CallBackLogin", dui);
      NeedOpenConsole(_game->machine_id_md5_raw, machineIDDebug);
      co_return;
    }
    // Charged at most once per frame: a wake within the same frame requires dui, and that branch
    // returns before reaching this line.
    fMessageWaitTime -= engine::World::Current().time().deltaTime;
    // Resetting the timer makes the notice repeat for as long as no reply comes. While mBoApnOpen
    // is set the timer keeps falling below zero, so the notice appears on the first pass after the
    // flag clears.
    if (fMessageWaitTime < 0 && !mBoApnOpen) {
      fMessageWaitTime = fMessageWaitTimeDefine;
      hx::FloatMessageSink::Show(kNoReplyNotice);
    }
    // The next frame, or at once when a reply brings its record in this one.
    const int64_t frame = engine::World::Current().frameIndex();
    co_await updateInfoArrived_.Until([this, frame] { return dui || engine::World::Current().frameIndex() > frame; });
  }
}

bool HxGameEntry::NeedOpenConsole(const std::string& machineIDMy, const std::string& list) {
  // With guidebug on, OInitLog has already set the INFO level and added the console.
  if (list.empty() || BaseConfig::guidebug) return false;
  size_t start = 0;
  for (;;) {
    const size_t comma = list.find(',', start);
    // Compares whole entries, not substrings: for the id "abc", the list "ab,abc" fails on "ab",
    // moves start to 3 and matches, while "abcd" does not. Spaces around commas are not trimmed.
    if (list.compare(start, comma == std::string::npos ? std::string::npos : comma - start, machineIDMy) == 0) {
      LogManager::GetInstance().setLogLevel(LogManager::LOGLEVEL::INFO);
      AddConsole();
      return true;
    }
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

// --- The login hand-over.

void HxGameEntry::CallBackLogin() { OpenLogin(); }

void HxGameEntry::OpenLogin() { DoAfterLaunchCompany(); }

void HxGameEntry::DoAfterLaunchCompany() {
  if (auto camera = engine::Camera::main()) camera->gameObject()->set_tag("Untagged");
  SDKUtilHandler::Instance().Start(gameObject());
  if (_game->machine_Id_Raw.empty()) GetTalkingDataID();
  if (CustPlayerPrefs::isInstalling()) {
    Commons::StartCoroutine(GetHttpRequest4Installed());
    // Cleared as soon as the task has been started, without waiting for its outcome. isFirstLogin
    // below is handled the same way.
    CustPlayerPrefs::set_isInstalling(false);
  }
  TemplatePlugins::Utility::SceneHelperFunc::AddChild(
      transform(), TemplatePlugins::AudioMgr::AudioManager::shareAudioManager()->transform());
  if (!initedX5core) {
    // Set before the call, so opening the login again does not repeat the initialisation, even if
    // it threw.
    initedX5core = true;
    CS::DeviceInterface::InitX5();
  }
  if (BaseConfig::debugOutPut) {
    LogManager::GetInstance().warning("CustPlayerPrefs.isFirstLogin - {0}", CustPlayerPrefs::isFirstLogin() ? "True" : "False");
  }
  if (CustPlayerPrefs::isFirstLogin()) {
    Commons::StartCoroutine(GetHttpRequest4InLoginView());
    CustPlayerPrefs::set_isFirstLogin(false);
  }
  // Set before the scripts start, so code they run already sees the login as opened.
  // StartCodeLogic stays last because the SDK, the device id and the audio node are prepared
  // above.
  isOpenLoginRunned = true;
  LuaManager::Instance().StartCodeLogic();
}

// --- Frames, pause, focus, quit and destruction.

void HxGameEntry::Update() {
  // Placed ahead of the pause test, so queued uploads are still started while the game's own
  // update is held.
  StartQueuedUploads();
  if (!pause) _game->update();
}

void HxGameEntry::OnApplicationPause(bool paused) {
  pause = paused;
  // The first notification only records the pause value; neither PauseLogic nor the scripts hear
  // of it.
  if (!firstPause) {
    firstPause = true;
    return;
  }
  PauseLogic(paused, false);
  if (LuaManager::inited) LuaManager::Instance().OnApplicationPauseFunction(paused);
}

void HxGameEntry::PauseLogic(bool paused, bool refreshGame) {
  const auto now = engine::World::Current().UtcNow();
  if (paused) {
    // Recorded in every state, as the resume branch measures the time away from it.
    sDataTime = now;
    if (currentState == RunState::Running) {
      set_Pause(true);
      GGameBackPlay();
    }
    return;
  }
  // A resume 0.6 seconds after the pause is ignored, one after a full second is handled.
  // refreshGame lifts only this time limit; an open mBoApnOpen still blocks the resume.
  if ((now - sDataTime < std::chrono::seconds(1) && !refreshGame) || mBoApnOpen) return;
  if (currentState == RunState::Running) {
    set_Pause(false);
  } else if (currentState == RunState::OpenApn) {
    ActivityGameEntry();
  }
}

void HxGameEntry::GGameBackPlay() {
  if (!LuaManager::inited) return;
  // Looked up on first use and then kept. If the Lua state or the function is not there yet, the
  // field stays empty and the next pause looks again.
  if (!GGameBackPlayFunction) {
    if (auto state = LuaManager::Instance().LuaState()) {
      GGameBackPlayFunction = state->GetFunction("HxGameEntryLua.GGameBackPlay", false);
    }
  }
  if (GGameBackPlayFunction) GGameBackPlayFunction.Call();
}

void HxGameEntry::OnApplicationFocus(bool focused) {
  if (LuaManager::inited) LuaManager::Instance().OnApplicaitionFocusFunction(focused);
}

void HxGameEntry::OnApplicationQuit() {
  if (BaseConfig::debugOutPut) LogManager::GetInstance().info("OnApplicationQuit");
}

void HxGameEntry::OnDestroy() {
  // Removed before the game is destroyed, so messages logged during its teardown no longer reach
  // the report queue.
  RemoveLogCallback();
  _game->Destroy();
  // The game object and its main component hold each other; the entry's end lets both go.
  if (_game->IsMainWenkBehaviour(this)) _game->set_mainWenkBehaviour(nullptr);
}
