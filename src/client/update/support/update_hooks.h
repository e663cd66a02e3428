#pragma once
// What the hot update needs of classes that other subsystems build: the native dialog (`MessageBox`), the
// funnel-step recorder (`UserLostAnalysis`) and the channel's "loadDetail" switch (`ChannelBridge`).
// hx::WireSystem() installs the real ones as they exist. Until then a dialog is kept as a pending prompt
// that whoever drives the app answers (tests, a driver), steps go nowhere and the switch reads off.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace hx {

// The funnel steps of the start-up that the copier and the hot update record (E_USERLOST_STEP numbers).
enum class UpdateStep : int32_t {
  CopyResStart = 101,
  CopyResEnd = 200,
  StartCheck = 201,
  OpenLoginView_Update = 300,
  LocalMD5 = 400,
  VersionCheck = 500,
  DownloadAPK = 600,
  DownloadAPKSuccessed = 601,
  GetHTTPFileList = 700,
  GetHTTPFileError = 800,
  MD5Check = 900,
  DownloadFiles = 1000,
  DownloadFilesFailed = 1100,
  DownloadFilesSuccessed = 1200,
  LoadResources1 = 1300,
  LoadResources2 = 1700,
};

// One dialog as it was asked for.
struct UpdatePrompt {
  std::string content;
  std::string okText;
  std::string cancelText;
  bool twoButtons = false;
  std::function<void()> ok;
  std::function<void()> cancel;
};

class UpdateHooks {
 public:
  using Action = std::function<void()>;

  // MessageBox.Show1 / Show2.
  static inline std::function<void(const std::string& content, Action cbOK, const std::string& okstr)> Show1;
  static inline std::function<void(const std::string& content, Action cbOK, Action cbCancel, const std::string& okstr,
                                   const std::string& cancelstr)>
      Show2;
  // UserLostAnalysis.Instance.TriggerStep and the static JavaTriggerStep.
  static inline std::function<void(int32_t step)> TriggerStep;
  static inline std::function<void(int32_t step)> JavaTriggerStep;
  // ChannelBridge.Instance.LoadDetail.
  static inline std::function<bool()> LoadDetail;
  // The UI toolkit: the text of the label on an object, the value (0..1) of a progress bar component and
  // the text of a label component. Nothing is shown while they are unset.
  static inline std::function<void(const std::shared_ptr<engine::SceneObject>& object, const std::string& text)>
      LabelTextOnObject;
  static inline std::function<void(const std::shared_ptr<engine::Component>& bar, float value)> ProgressValue;
  static inline std::function<void(const std::shared_ptr<engine::Component>& label, const std::string& text)> LabelText;
  // The progress bar and the label component of an object, or none.
  static inline std::function<std::shared_ptr<engine::Component>(const std::shared_ptr<engine::SceneObject>&)>
      ProgressBarOf;
  static inline std::function<std::shared_ptr<engine::Component>(const std::shared_ptr<engine::SceneObject>&)> LabelOf;

  // Callers go through these; each uses the hook when set and the fallback above otherwise.
  static void ShowMessage1(const std::string& content, Action cbOK, const std::string& okstr);
  static void ShowMessage2(const std::string& content, Action cbOK, Action cbCancel, const std::string& okstr,
                           const std::string& cancelstr);
  static void Trigger(UpdateStep step);
  static void JavaTrigger(UpdateStep step);
  static bool ChannelLoadDetail();
  static void SetLabelText(const std::shared_ptr<engine::SceneObject>& object, const std::string& text) {
    if (LabelTextOnObject && object) LabelTextOnObject(object, text);
  }
  static void SetProgress(const std::shared_ptr<engine::Component>& bar, float value) {
    if (ProgressValue && bar) ProgressValue(bar, value);
  }
  static void SetText(const std::shared_ptr<engine::Component>& label, const std::string& text) {
    if (LabelText && label) LabelText(label, text);
  }

  // Dialogs asked for while no dialog is installed, oldest first. Answer runs the chosen action and
  // removes the prompt; false when there is none.
  static const std::vector<UpdatePrompt>& PendingPrompts() { return pending; }
  static bool AnswerPrompt(bool ok);

  static void ResetStatics();

 private:
  static inline std::vector<UpdatePrompt> pending;
};

}  // namespace hx
