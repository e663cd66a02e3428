#pragma once
// The simulated Android host's Java classes, registered with the engine's Java bridge. What is returned
// lets a test (or the player) reach each class's script, answers and pending requests.

#include <memory>

#include "engine/java/java_registry.h"
#include "native/avatar_picker.h"
#include "native/device_util.h"
#include "native/host_profile.h"
#include "native/ostav_sdk_util_action.h"
#include "native/player_activity.h"

namespace native {

struct HostClasses {
  std::shared_ptr<DeviceUtil> deviceUtil;
  std::shared_ptr<AvatarPicker> avatarPicker;
  std::shared_ptr<OstavSDKUtilAction> sdkUtilAction;
  // The engine player class's "currentActivity".
  std::shared_ptr<PlayerActivity> playerActivity;
  // The web-view plug-in is a component (WebViewObject), not a Java class.
};

// Registers every host class (replacing earlier registrations of the same names).
HostClasses RegisterHostClasses(engine::java::Registry& registry, const HostProfile& profile);

}  // namespace native
