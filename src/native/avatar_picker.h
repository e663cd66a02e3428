#pragma once
// The outside plug-in's avatar-picker activity: picks and uploads a photo, then answers with one text in a
// named message to the scene object and method named in the request. The answer comes from the profile,
// or waits for a test's AnswerAvatar.

#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "engine/java/java_peer.h"
#include "native/host_profile.h"
#include "native/host_script.h"

namespace native {

class AvatarPicker final : public engine::java::JavaPeer {
 public:
  explicit AvatarPicker(const HostProfile& profile);

  HostScript& script() { return *script_; }
  void set_answer(std::optional<std::string> answer);

  // Answers the oldest waiting request with `result`; false when none waits.
  bool AnswerAvatar(const std::string& result);
  size_t waiting() const;

 private:
  struct Request {
    std::string objectName;
    std::string method;
  };

  std::shared_ptr<HostScript> script_;
  mutable std::mutex mutex_;
  std::optional<std::string> answer_;
  std::deque<Request> waiting_;
};

}  // namespace native
