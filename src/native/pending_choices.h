#pragma once
// Requests that wait for the player's choice (a dialog, the network-settings screen): each names the scene
// object and the two messages that answer it. Answered oldest first.

#include <deque>
#include <mutex>
#include <string>

#include "native/host_profile.h"

namespace native {

struct PendingChoice {
  std::string objectName;
  std::string okMessage;
  std::string cancelMessage;
};

class PendingChoices {
 public:
  // Answers at once (the message arrives at the next frame) unless `answer` is Wait.
  void Offer(PendingChoice choice, AutoAnswer answer);
  // Answers the oldest waiting request; false when none waits.
  bool Choose(bool ok);
  size_t waiting() const;

 private:
  static void Send(const PendingChoice& choice, bool ok);

  mutable std::mutex mutex_;
  std::deque<PendingChoice> waiting_;
};

}  // namespace native
