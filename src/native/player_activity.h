#pragma once
// The host's player activity, reached as the engine player class's static "currentActivity": it hides the
// host's own splash screen on "hideSplash". A test reads the calls (or makes one fail) through script().

#include <memory>

#include "engine/java/java_peer.h"
#include "native/host_script.h"

namespace native {

class PlayerActivity final : public engine::java::JavaPeer {
 public:
  static constexpr const char* kClassName = "com.ostav3d.player.OstavPlayerActivity";

  PlayerActivity();

  HostScript& script() { return *script_; }

 private:
  std::shared_ptr<HostScript> script_;
};

}  // namespace native
