#pragma once
// What the hot update needs of other subsystems, in one place: the native dialog (`MessageBox`), the
// funnel-step recorder (`UserLostAnalysis`), the channel's "loadDetail" switch (`ChannelBridge`) and the
// UI toolkit's labels and progress bars. The dialog, the recorder and the switch are the system's own
// unless a hook replaces them (tests do, to stay off the network and answer dialogs themselves: see
// HoldPrompts). The toolkit's parts are installed by hx::WireSystem(); nothing is drawn while they are unset.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/platform/funnel/e_userlost_step.h"

namespace engine {
class Component;
class SceneObject;
}  // namespace engine

namespace hx {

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

  // Replace MessageBox.Show1 / Show2 when set.
  static inline std::function<void(const std::string& content, Action cbOK, const std::string& okstr)> Show1;
  static inline std::function<void(const std::string& content, Action cbOK, Action cbCancel, const std::string& okstr,
                                   const std::string& cancelstr)>
      Show2;
  // Replace UserLostAnalysis.Instance.TriggerStep and the static JavaTriggerStep when set.
  static inline std::function<void(int32_t step)> TriggerStep;
  static inline std::function<void(int32_t step)> JavaTriggerStep;
  // Replaces ChannelBridge.Instance.LoadDetail when set.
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

  // Callers go through these. A step that cannot be recorded is logged and dropped: the funnel never
  // stops an update.
  static void ShowMessage1(const std::string& content, Action cbOK, const std::string& okstr);
  static void ShowMessage2(const std::string& content, Action cbOK, Action cbCancel, const std::string& okstr,
                           const std::string& cancelstr);
  static void Trigger(E_USERLOST_STEP step);
  static void JavaTrigger(E_USERLOST_STEP step);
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

  // Dialogs are held as pending prompts, oldest first, instead of shown, for whoever drives the update
  // without a native host (tests, a driver). Answer runs the chosen action and removes the prompt; false
  // when there is none.
  static void HoldPrompts();
  static const std::vector<UpdatePrompt>& PendingPrompts() { return pending; }
  static bool AnswerPrompt(bool ok);

  static void ResetStatics();

 private:
  static inline std::vector<UpdatePrompt> pending;
};

}  // namespace hx
