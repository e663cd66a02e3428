#pragma once
// The native dialog with one or two buttons, shown through the device bridge; the native side answers with
// the named messages "OnOKClicked" and "OnCancelClicked" to the scene object "MessageBox", and the answer
// runs the caller's action once, on the main thread. A later dialog replaces the pending actions.
//
//   MessageBox::Show1("更新完毕", [] { Restart(); }, "");           // one button (local text 187)
//   MessageBox::Show2("重试?", onRetry, onQuit, "", "");            // two buttons (local texts 187, 188)

#include <functional>
#include <memory>
#include <string>

#include "client/core/scheduler/cached_wenk_behaviour.h"

class MessageBox final : public CachedWenkBehaviour {
 public:
  using Action = std::function<void()>;
  static inline const std::string kObjectName = "MessageBox";
  static constexpr int32_t kOkText = 187;
  static constexpr int32_t kCancelText = 188;

  MessageBox();
  const char* TypeName() const override { return "MessageBox"; }

  // An empty button text becomes local text 187 (and 188 for the second button).
  static void Show1(const std::string& content, Action cbOK, const std::string& okstr);
  static void Show2(const std::string& content, Action cbOK, Action cbCancel, const std::string& okstr,
                    const std::string& cancelstr);
  // The answers; an action that throws is logged (verbose mode) and dropped like one that ran.
  static void OnOKClicked();
  static void OnCancelClicked();

  // The receiver, made again whenever its object is gone (a scene change destroys it).
  static std::shared_ptr<MessageBox> Instance();
  static void CheckInit();
  static void ResetStatics();

  static inline Action callBackOK;
  static inline Action callBackCancel;
  static inline bool initGameObj = false;

 private:
  static void Run(Action& slot);
  static inline std::shared_ptr<MessageBox> instance;
};
