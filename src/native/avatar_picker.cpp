/*
 * Answers a request with a scene message, either at once from the configured text or later, when
 * AnswerAvatar takes the oldest request from the queue. One mutex guards both the text and the
 * queue.
 */
#include "native/avatar_picker.h"

#include "native/recorded_method.h"
#include "native/scene_messages.h"

namespace native {

AvatarPicker::AvatarPicker(const HostProfile& profile)
    : JavaPeer(profile.avatarPickerClass), script_(std::make_shared<HostScript>(profile.avatarPickerClass)), answer_(profile.avatarAnswer) {
  RecordedMethod<void(std::string, std::string, std::string)>::Define(
      methods(), script_, "SettingAvaterFormMobile",
      [this](const std::string& object, const std::string& method, const std::string&) {
        std::optional<std::string> answer;
        {
          std::lock_guard lock(mutex_);
          answer = answer_;
          if (!answer) waiting_.push_back({object, method});
        }
        // Posted after the lock is released, so a receiver that calls back into this object cannot
        // deadlock on the mutex.
        if (answer) PostSceneMessage(object, method, *answer);
      });
}

// Affects later requests only; those already queued keep waiting for AnswerAvatar.
void AvatarPicker::set_answer(std::optional<std::string> answer) {
  std::lock_guard lock(mutex_);
  answer_ = std::move(answer);
}

bool AvatarPicker::AnswerAvatar(const std::string& result) {
  Request request;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return false;
    request = std::move(waiting_.front());
    waiting_.pop_front();
  }
  PostSceneMessage(request.objectName, request.method, result);
  return true;
}

size_t AvatarPicker::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

}  // namespace native
