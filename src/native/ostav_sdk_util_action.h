#pragma once
// The host's native SDK module, Java class "varlin.utils.sdk.engine.ostav3d.OstavSDKUtilAction": login
// through outside platforms, user information, sharing, friend lists and purchase. It is made with the
// name of the scene object that receives its answers and the message name ("_Callback"); requests are
// recorded and answered later, by a test (or the player's profile) through SendAnswer, as one JSON text
// per answer. One object serves every `new`: the last construction names the receiver.

#include <memory>
#include <mutex>
#include <string>

#include "engine/java/java_peer.h"
#include "native/host_profile.h"
#include "native/host_script.h"

namespace native {

class OstavSDKUtilAction final : public engine::java::JavaPeer {
 public:
  static constexpr const char* kClassName = "varlin.utils.sdk.engine.ostav3d.OstavSDKUtilAction";

  explicit OstavSDKUtilAction(HostProfile profile);

  HostScript& script() { return *script_; }
  HostProfile& profile() { return profile_; }

  // Remembers where answers go (the constructor's two texts).
  void Bind(std::string objectName, std::string messageName);
  std::string objectName() const;
  std::string messageName() const;

  // Posts one answer text to the receiver, delivered at the next frame; false when no receiver is bound.
  bool SendAnswer(const std::string& json) const;

 private:
  void DefineRequests();
  void DefineQueries();

  HostProfile profile_;
  std::shared_ptr<HostScript> script_;
  mutable std::mutex mutex_;
  std::string objectName_;
  std::string messageName_;
};

}  // namespace native
