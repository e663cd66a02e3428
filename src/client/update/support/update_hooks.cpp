/*
 * Sends the update's dialogs, funnel steps and channel query to a hook when one is set, and to the
 * real subsystem otherwise. The choice is made at each call, so a hook works from the moment it is
 * assigned. HoldPrompts fills the two dialog hooks so that prompts queue up, and AnswerPrompt then
 * takes them from the front. Hooks and queue are static and outlive any one update, so whoever
 * sets them has to call ResetStatics.
 */
#include "client/update/support/update_hooks.h"

#include <exception>
#include <string>

#include "client/core/log/log_manager.h"
#include "client/platform/channel/channel_bridge.h"
#include "client/platform/funnel/user_lost_analysis.h"
#include "client/ui/messages/message_box.h"

using TemplatePlugins::Log::LogManager;

namespace hx {

void UpdateHooks::ShowMessage1(const std::string& content, Action cbOK, const std::string& okstr) {
  if (Show1) {
    Show1(content, std::move(cbOK), okstr);
    return;
  }
  MessageBox::Show1(content, std::move(cbOK), okstr);
}

void UpdateHooks::ShowMessage2(const std::string& content, Action cbOK, Action cbCancel, const std::string& okstr,
                               const std::string& cancelstr) {
  if (Show2) {
    Show2(content, std::move(cbOK), std::move(cbCancel), okstr, cancelstr);
    return;
  }
  MessageBox::Show2(content, std::move(cbOK), std::move(cbCancel), okstr, cancelstr);
}

void UpdateHooks::HoldPrompts() {
  Show1 = [](const std::string& content, Action cbOK, const std::string& okstr) {
    // The fields are filled by position, so their order in UpdatePrompt matters. A one-button
    // prompt has no cancel action, and answering it with false merely removes it.
    pending.push_back(UpdatePrompt{content, okstr, {}, false, std::move(cbOK), nullptr});
  };
  Show2 = [](const std::string& content, Action cbOK, Action cbCancel, const std::string& okstr,
             const std::string& cancelstr) {
    pending.push_back(UpdatePrompt{content, okstr, cancelstr, true, std::move(cbOK), std::move(cbCancel)});
  };
}

void UpdateHooks::Trigger(E_USERLOST_STEP step) {
  // A hook runs outside the try, so what it throws reaches the caller, unlike a failure of the
  // recorder.
  if (TriggerStep) {
    TriggerStep(static_cast<int32_t>(step));
    return;
  }
  try {
    UserLostAnalysis::Instance()->TriggerStep(step);
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("funnel step {0}: {1}", static_cast<int32_t>(step), std::string(e.what()));
  }
}

void UpdateHooks::JavaTrigger(E_USERLOST_STEP step) {
  if (JavaTriggerStep) {
    JavaTriggerStep(static_cast<int32_t>(step));
    return;
  }
  try {
    UserLostAnalysis::JavaTriggerStep(step);
  } catch (const std::exception& e) {
    LogManager::GetInstance().error("funnel step {0}: {1}", static_cast<int32_t>(step), std::string(e.what()));
  }
}

bool UpdateHooks::ChannelLoadDetail() {
  if (LoadDetail) return LoadDetail();
  try {
    return ChannelBridge::Instance().LoadDetail();
  } catch (const std::exception&) {
    // A switch that cannot be read counts as off.
    return false;
  }
}

bool UpdateHooks::AnswerPrompt(bool ok) {
  if (pending.empty()) return false;
  // Taken out of the queue before its action runs, because the action may ask for another dialog
  // and so change the vector.
  UpdatePrompt prompt = std::move(pending.front());
  pending.erase(pending.begin());
  const Action& action = ok ? prompt.ok : prompt.cancel;
  if (action) action();
  return true;
}

void UpdateHooks::ResetStatics() {
  Show1 = nullptr;
  Show2 = nullptr;
  TriggerStep = nullptr;
  JavaTriggerStep = nullptr;
  LoadDetail = nullptr;
  LabelTextOnObject = nullptr;
  ProgressValue = nullptr;
  LabelText = nullptr;
  ProgressBarOf = nullptr;
  LabelOf = nullptr;
  // Prompts still waiting are dropped without running their actions.
  pending.clear();
}

}  // namespace hx
