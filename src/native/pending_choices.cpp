/*
 * Sends a request's ok or cancel message at once, or queues the request under a mutex until Choose
 * takes the oldest one off.
 */
#include "native/pending_choices.h"

#include "native/scene_messages.h"

namespace native {

void PendingChoices::Offer(PendingChoice choice, AutoAnswer answer) {
  if (answer == AutoAnswer::Wait) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(choice));
    return;
  }
  Send(choice, answer == AutoAnswer::Ok);
}

bool PendingChoices::Choose(bool ok) {
  PendingChoice choice;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) return false;
    // The request is moved out under the lock but sent after it is released, so the mutex is not
    // held while the message is posted.
    choice = std::move(waiting_.front());
    waiting_.pop_front();
  }
  Send(choice, ok);
  return true;
}

size_t PendingChoices::waiting() const {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

void PendingChoices::Send(const PendingChoice& choice, bool ok) {
  // The receivers of these answers take no argument.
  PostSceneMessage(choice.objectName, ok ? choice.okMessage : choice.cancelMessage);
}

}  // namespace native
