/*
 * Connects native dialogs to C++ callbacks. Show1 and Show2 make sure the receiver exists, store
 * the callbacks in static slots and give the native side the object and message names; the
 * constructor maps those names to the two answer methods, which empty and run a slot through Run.
 * Since the slots are static, they outlive the receiver, and an answer still finds them after the
 * object has been made again.
 */
#include "client/ui/messages/message_box.h"

#include <exception>
#include <utility>

#include "client/core/config/base_config.h"
#include "client/core/log/stack_trace.h"
#include "client/platform/device/device_interface.h"
#include "client/resources/tables/local_text_table.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace {

std::string ButtonText(const std::string& text, int32_t localText) {
  return text.empty() ? LocalTextTable::Instance().GetLocalString(localText, "") : text;
}

}  // namespace

MessageBox::MessageBox() {
  RegisterMessage("OnOKClicked", [](const std::any&) { OnOKClicked(); });
  RegisterMessage("OnCancelClicked", [](const std::any&) { OnCancelClicked(); });
}

std::shared_ptr<MessageBox> MessageBox::Instance() {
  // A null test would not be enough: the static pointer keeps the component after a scene change
  // has destroyed its object.
  if (!engine::Alive(instance)) {
    instance = engine::World::Current().CreateObject(kObjectName)->AddComponent<MessageBox>();
    initGameObj = true;
  }
  return instance;
}

void MessageBox::CheckInit() { Instance(); }

void MessageBox::Show1(const std::string& content, Action cbOK, const std::string& okstr) {
  CheckInit();
  callBackOK = std::move(cbOK);
  // The one button is the native dialog's second one, answering "OnOKClicked".
  CS::DeviceInterface::showMessageBox(0, "", content, "", ButtonText(okstr, kOkText), kObjectName, "", "OnOKClicked",
                                      "");
}

void MessageBox::Show2(const std::string& content, Action cbOK, Action cbCancel, const std::string& okstr,
                       const std::string& cancelstr) {
  CheckInit();
  callBackOK = std::move(cbOK);
  callBackCancel = std::move(cbCancel);
  // Here the first button confirms and the second cancels, whereas Show1 uses the second position
  // to confirm. The message names must follow the same order as the texts.
  CS::DeviceInterface::showMessageBox(0, "", content, ButtonText(okstr, kOkText), ButtonText(cancelstr, kCancelText),
                                      kObjectName, "OnOKClicked", "OnCancelClicked", "");
}

void MessageBox::Run(Action& slot) {
  // Taken out before it runs, so a dialog the action opens keeps its own action.
  Action action = std::exchange(slot, nullptr);
  if (!action) return;
  try {
    action();
  } catch (const std::exception& e) {
    if (BaseConfig::debugOutPut) engine::EngineLog::Error(std::string(e.what()) + "\n" + hx::CurrentStackTrace());
  }
}

void MessageBox::OnOKClicked() { Run(callBackOK); }

void MessageBox::OnCancelClicked() { Run(callBackCancel); }

void MessageBox::ResetStatics() {
  instance.reset();
  callBackOK = nullptr;
  callBackCancel = nullptr;
  initGameObj = false;
}
