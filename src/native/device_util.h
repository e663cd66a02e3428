#pragma once
// The host's Java class "varlin.utils.DeviceUtil": device services, local notifications, package install,
// funnel steps and native dialogs. Answers come from the profile (or a test's script); dialog and
// network-settings answers go back as named messages; the clipboard is kept like a real one.
// The same class carries the channel configuration ("GetPkgChannelConfig"), the pay-type query and the
// channel actions. One object serves every `new DeviceUtil()`: the Java class keeps no per-instance
// state the system sees.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/java/java_peer.h"
#include "native/host_profile.h"
#include "native/host_script.h"
#include "native/pending_choices.h"

namespace native {

class DeviceUtil final : public engine::java::JavaPeer {
 public:
  static constexpr const char* kClassName = "varlin.utils.DeviceUtil";

  explicit DeviceUtil(HostProfile profile);

  HostScript& script() { return *script_; }
  // The class's static members ("SystemLog").
  const std::shared_ptr<engine::java::JavaPeer>& statics() const { return statics_; }

  // Answers to change between calls (main thread).
  HostProfile& profile() { return profile_; }

  // Dialogs ("showMessageBox") and network-settings screens ("OpenDeviceApn") that wait for the player.
  PendingChoices& dialogs() { return dialogs_; }
  PendingChoices& networkSettings() { return networkSettings_; }

  std::optional<std::string> clipboard() const;

 private:
  void DefineDeviceMethods();
  void DefineNotificationAndInstallMethods();
  void DefineUiMethods();
  void DefineChannelMethods();

  HostProfile profile_;
  std::shared_ptr<HostScript> script_;
  std::shared_ptr<engine::java::JavaPeer> statics_;
  PendingChoices dialogs_;
  PendingChoices networkSettings_;
  mutable std::mutex clipboardMutex_;
  std::optional<std::string> clipboard_;
};

}  // namespace native
