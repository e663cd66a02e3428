#pragma once
// The entry component: where the engine first reaches the system. It applies the device and editor
// settings at creation, runs the three-frame start task (launch screen, device ids, configuration request,
// update object), waits for the configuration reply and hands it to the hot update, and on "CallBackLogin"
// starts the SDK bridge, the sound manager and the scripts. It owns the run state that decides what a pause
// and a resume do and receives the native host's named messages.
//
// One class, its families in the folders of their topics: the configuration request and the login-server
// choice in shell/config_request, the error upload and the tracking requests in shell/tracking. Everything
// runs on the main thread except the threaded log callback, which only queues.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/config/global_config.h"
#include "client/shell/config_request/reply_retry_backoff.h"
#include "client/shell/console/ostav_gui_console.h"
#include "client/shell/game/hx_game.h"
#include "client/shell/tracking/error_report_memory.h"
#include "client/shell/tracking/error_report_queue.h"
#include "client/shell/tracking/error_upload_gate.h"
#include "engine/core/component.h"
#include "engine/tasks/task.h"
#include "luabind/function_handle.h"

class DynamicUpdateInfo;

class HxGameEntry final : public engine::WenkBehaviour, public Varlin::Q9::HxGameEntryState {
 public:
  enum class RunState : int32_t { Init = 0, OpenApn = 1, Running = 2 };

  // The message the network-settings offer answers with, and that the entry sends itself to retry.
  static constexpr const char* kRetryMessage = "openDeviceApnCancelCallback";
  static constexpr const char* kNoReplyNotice = "服务器无响应，重新尝试连接...";

  // The one entry, empty until its creation.
  static std::shared_ptr<HxGameEntry> MyHxGameEntry() { return m_HxGameEntry; }
  // Before the first scene loads: high loading priority, the device bridge, funnel step 93.
  static void OnGameStart();
  static void ResetStatics();

  HxGameEntry();
  ~HxGameEntry() override;
  const char* TypeName() const override { return "HxGameEntry"; }

  // --- Fields, in the declared order of the entry.
  // Editor-set; a loopback placeholder until the scripts choose a login server.
  std::string gameserverIp = "127.0.0.1";
  int32_t gameserverPort = 8600;
  RunState currentState = RunState::Init;
  std::shared_ptr<DynamicUpdateInfo> dui;
  std::shared_ptr<Varlin::Q9::HxGame> _game;
  float fPassTimeRecord = 0;  // the scripts' own
  int32_t mHttpFailedCnt = 0;
  bool mBoApnOpen = false;
  bool pause = false;
  std::shared_ptr<GlobalConfig> globalConfig;
  bool firstPause = false;
  std::chrono::system_clock::time_point sDataTime;
  luabind::LuaFunction GGameBackPlayFunction;
  ErrorReportMemory lastReportMessages;
  std::shared_ptr<engine::Coroutine> ct;
  bool useIPDircetConnect = false;
  std::string strBuildVersion;
  std::optional<std::string> reversion;
  float fMessageWaitTime = 8;
  float fMessageWaitTimeDefine = 8;
  bool isOpenLoginRunned = false;
  bool initedX5core = false;
  int32_t m_iServerIndex = 0;
  std::shared_ptr<std::vector<std::string>> urlLServerAdressArr;
  int32_t m_iServrIndexTemp = 0;
  std::shared_ptr<std::vector<std::string>> urlLServerAdressArrTemp;
  std::string machineIDDebug;

  const std::optional<std::string>& tempVersion() const { return tempVersion_; }
  void set_tempVersion(std::optional<std::string> value) { tempVersion_ = std::move(value); }
  bool Pause() const { return pause_; }
  void set_Pause(bool value) { pause_ = value; }
  bool recvData() const { return recvData_; }
  void set_recvData(bool value) { recvData_ = value; }
  // globalConfig as the scripts see it (its class is not script-visible, its base is).
  std::shared_ptr<engine::WenkBehaviour> globalConfigBehaviour() const { return globalConfig; }
  void set_globalConfigBehaviour(const std::shared_ptr<engine::WenkBehaviour>& value);

  bool IsOpenLoginRunned() const override { return isOpenLoginRunned; }

  // --- Start-up, pause and the login hand-over (shell/entry).
  void PauseLogic(bool pause, bool refreshGame);
  void GGameBackPlay();
  // Stops the tracked configuration attempt and starts a new one on the shared task host.
  void ActivityGameEntry();
  void GetTalkingDataID();
  void CallBackLogin();
  // Opens the debug console when machineIDMy is one of the ","-separated ids; the result is not used.
  bool NeedOpenConsole(const std::string& machineIDMy, const std::string& machineIDDebug);
  // The launch screen's end: running state, the wait task, the login-background screen.
  void DoAfterLaunchSDK();

  // --- The configuration request and the login-server choice (shell/config_request).
  void InitDuiData(const std::optional<std::string>& text);
  std::string GetHttpGetUrl() const;
  void GetVersion();
  void StartNetWork();
  void ReAllocationLoginIP();
  std::string urlLServer() const;
  int32_t LServerPort() const;
  std::string urlLServerTemp() const;
  int32_t LServerPortTemp() const;

  // --- The error upload and the tracking requests (shell/tracking).
  void SendErrorMessage(const std::string& _condition);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  // Creation and start-up (hx_game_entry.cpp).
  void Awake_IEnumerator();
  void ApplyCreationSettings();
  void RequestChannelToken();
  void OInitLog();
  void AddConsole();
  engine::Task Initialize();
  void LoadLaunchView();
  void StartCrashReport();
  void GGameEntry();
  engine::Task RunDynamicDownload(std::shared_ptr<HxGameEntry> self);
  // Notified when a configuration reply has yielded its record, so the wait task goes on in that pass.
  engine::TaskSignal updateInfoArrived_;
  void OpenLogin();
  void DoAfterLaunchCompany();
  void SetScreen();

  // Named messages (hx_game_entry_messages.cpp).
  void RegisterMessages();

  // The configuration request (shell/config_request).
  engine::Task DoHttpRequest(std::shared_ptr<HxGameEntry> self);
  void HttpRequestFailed(const std::string& defaultUrl, const std::string& error);
  void OnRetryMessage();
  void ChooseLoginServer(bool log);

  // The error upload and the tracking (shell/tracking).
  // A text for the upload: dropped when it is among the last six sent or already waiting.
  void QueueErrorUpload(std::string text);
  // The logged texts to the gate, then StartDueUploads: once per frame.
  void StartQueuedUploads();
  // Starts the uploads the gate lets through now.
  void StartDueUploads();
  // `self` keeps the entry alive while the task runs on the shared host.
  engine::Task UploadErrorMessage(std::shared_ptr<HxGameEntry> self, std::string condition);
  engine::Task GetHttpRequest4Installed();
  engine::Task GetHttpRequest4InLoginView();
  void RemoveLogCallback();

  static inline std::shared_ptr<HxGameEntry> m_HxGameEntry;

  std::optional<std::string> tempVersion_;
  bool pause_ = false;
  bool recvData_ = false;
  ReplyRetryBackoff replyRetry_;
  // Shared with the threaded log callback, which may still be delivering while the entry goes away.
  std::shared_ptr<ErrorReportQueue> errorReports_ = std::make_shared<ErrorReportQueue>();
  ErrorUploadGate uploadGate_;
  ThreadedLogSubscription logSubscription_;
};
