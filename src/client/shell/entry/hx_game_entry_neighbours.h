#pragma once
// The calls the entry makes into pieces of the system that are built elsewhere and have not joined it yet.
// Each hook stands for one call of the start-up; hx::WireSystem() installs it once its class exists. An
// empty hook logs (plain log, so nothing is uploaded) that its piece is not wired, and the start-up goes on
// as it does without that piece: no launch screen means no login-background screen, no update controller
// means no hot update, and so on. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/log/engine_log.h"

class DynamicUpdateInfo;
namespace engine {
class SceneObject;
}

struct HxGameEntryNeighbours {
  // --- The crash-report client's start (an outside service, not part of the system): channel id, client
  // version, device digest, Android id digest.
  std::function<void(const std::string& channel, const std::string& version, const std::string& machineIdMd5,
                     const std::string& androidIdMd5)>
      StartCrashReport;

  // --- The hot-update controller (DynamicDownload).
  // openUpdateObject(): the scene object "updateVersion" with the resource copier.
  std::function<void()> OpenUpdateObject;
  // StartDownload(eventReceiver, functionName, info).
  std::function<void(const std::shared_ptr<engine::SceneObject>& eventReceiver, const std::string& functionName,
                     const std::shared_ptr<DynamicUpdateInfo>& info)>
      StartDownload;
  std::function<void(bool ret)> SetRequestForceUpdateRet;
  std::function<void(bool ret)> SetRequestResourceUpdateRet;
  // When DynamicDownload.Instance exists: its UpdateState(DOWNLOAD_FAIL).
  std::function<void()> FailRunningUpdate;
  // DynamicDownload.dui: the record the controller was started with, or none.
  std::function<std::shared_ptr<DynamicUpdateInfo>()> UpdateRecord;

  // --- The start-up screens and the UI.
  // GameConst.InitGameConst(): finds the UI root and the cameras.
  std::function<void()> InitGameConst;
  // LaunchView.Open(onFinished): the launch screen, which runs onFinished when it closes.
  std::function<void(std::function<void()> onFinished)> OpenLaunchView;
  // LoginBGView.OpenLoginBGView(): the login-background screen.
  std::function<void()> OpenLoginBGView;
  // MessageBox.Show1(content, no action, default button text).
  std::function<void(const std::string& content)> ShowMessageBox1;

  // The hooks in force (empty until wired).
  static HxGameEntryNeighbours& Installed() { return installed; }
  static void ResetStatics() { installed = HxGameEntryNeighbours(); }

  // Runs the hook, or logs that the piece is missing and answers `absent`.
  template <typename R, typename... P, typename... A>
  static R Call(const std::function<R(P...)>& hook, const char* what, R absent, A&&... args) {
    if (hook) return hook(std::forward<A>(args)...);
    NotWired(what);
    return absent;
  }
  template <typename... P, typename... A>
  static void Call(const std::function<void(P...)>& hook, const char* what, A&&... args) {
    if (hook) return hook(std::forward<A>(args)...);
    NotWired(what);
  }

 private:
  static void NotWired(const char* what) { engine::EngineLog::Log(std::string("HxGameEntry: ") + what + " is not wired"); }
  static HxGameEntryNeighbours installed;
};

inline HxGameEntryNeighbours HxGameEntryNeighbours::installed;
