#pragma once
// The simulated Android host's Java classes, registered with the engine's Java bridge. What is returned
// lets a test (or the player) reach each class's script, answers and pending requests.

#include <memory>

#include "engine/java/java_registry.h"
#include "native/avatar_picker.h"
#include "native/device_util.h"
#include "native/host_profile.h"

namespace native {

struct HostClasses {
  std::shared_ptr<DeviceUtil> deviceUtil;
  std::shared_ptr<AvatarPicker> avatarPicker;
  // Still to come with their issues: the SDK module
  // ("varlin.utils.sdk.engine.ostav3d.OstavSDKUtilAction"), the player activity ("hideSplash"), the web view.
};

// Registers every host class (replacing earlier registrations of the same names).
HostClasses RegisterHostClasses(engine::java::Registry& registry, const HostProfile& profile);

}  // namespace native
