#pragma once
// What the player sets up before the first frame: the build settings, and from them the TLS settings of
// every web request (the CA bundle, the host overrides, the memory limit) and the channel the host
// answers with; the platform the app runs as; and the package folder among the app's folders.

#include <filesystem>
#include <string>

namespace engine {
class World;
}
namespace hx {
class BuildSettings;
}
namespace native {
struct HostProfile;
}

namespace player {

class PlayerSetup {
 public:
  // Loads and applies the settings; throws hx::BuildSettingsError naming the file and key.
  static const hx::BuildSettings& LoadSettings(const std::filesystem::path& file);
  // The settings' channel, when they give one, becomes the host's: its channel configuration's
  // "channelID" and the SDK's channel id. Throws std::runtime_error for a configuration that is no JSON
  // object.
  static void ApplyChannel(const hx::BuildSettings& settings, native::HostProfile& profile);
  // Runs the app as `platform` ("Android", "iPhone", "Linux"), else as the profile's device, else as Linux.
  static void ChoosePlatform(engine::World& world, const std::string& platform, const native::HostProfile& profile);
  // Makes `package` the app package's asset folder (the streaming-assets folder); throws
  // std::runtime_error when it is no folder.
  static void UsePackage(engine::World& world, const std::filesystem::path& package);
};

}  // namespace player
