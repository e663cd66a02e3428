/*
 * Records each hideSplash call in a script, which the method's closure reaches through the
 * captured this.
 */
#include "native/player_activity.h"

#include "engine/java/java_method_table.h"

namespace native {

PlayerActivity::PlayerActivity()
    : JavaPeer(kClassName),
      script_(std::make_shared<HostScript>(kClassName)) {
  methods().Define<void()>("hideSplash", [this] { script_->Enter("hideSplash", {}); });
}

}  // namespace native
