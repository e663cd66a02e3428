#pragma once
// The answers the simulated Android host gives: read from a JSON profile (the player's desktop profile),
// every key optional with a default that lets the start-up run. Tests change fields directly.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/application.h"

namespace native {

class HostProfileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How the host answers a request that carries a scene object and message names.
enum class AutoAnswer { Ok, Cancel, Wait };

// The platforms a host can be: "Android", "iPhone", "Linux" (the desktop); none for another name.
std::optional<engine::RuntimePlatform> RuntimePlatformNamed(std::string_view name);

struct HostProfile {
  // What the device is ("device.platform"); empty: the player's own choice (the desktop unless asked).
  std::string platform;

  // varlin.utils.DeviceUtil
  std::string apnType = "WIFI";
  std::optional<std::string> localLanguage = "zh-CN";
  std::string deviceID = "desktop-device";
  std::string memoryInfo = "total:8192MB avail:4096MB";
  std::string wifiMac = "02:00:00:00:00:00";
  std::string imei;
  std::string versionName = "1.0.0";
  int64_t launchCount = 1;
  bool canOpenUrl = true;
  bool isIphoneX = false;
  bool installPermission = true;
  // A desktop cannot restart the game: false makes the system quit instead.
  bool restartGame = false;
  std::vector<std::string> installedPackages;
  std::optional<std::string> clipboard = std::string();
  AutoAnswer dialogAnswer = AutoAnswer::Ok;
  AutoAnswer networkSettingsAnswer = AutoAnswer::Cancel;
  // The channel configuration ("GetPkgChannelConfig"): one JSON text, as the channel's build carries it.
  std::string channelConfig = "{}";
  int32_t payType = 1;

  // varlin.utils.sdk.engine.ostav3d.OstavSDKUtilAction: the synchronous answers.
  std::string sdkChannelID;
  std::string sdkStartupParams;
  std::vector<int32_t> sdkInstalledPlatforms;

  // The avatar-picker activity of the outside plug-in.
  std::string avatarPickerClass = "varlin.plugins.avatar.AvatarPickerActivity";
  // The text the picker answers with; none: it waits for the test (or never answers).
  std::optional<std::string> avatarAnswer;

  // Throws HostProfileError naming the origin and the key of a wrong value.
  static HostProfile Parse(const std::string& json, const std::string& origin);
  static HostProfile Load(const std::filesystem::path& file);
};

}  // namespace native
