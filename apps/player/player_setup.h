#pragma once
// What the player sets up before the first frame: the build settings, and from them the TLS settings of
// every web request (the CA bundle and the host overrides), and the package folder among the app's
// folders.

#include <filesystem>

namespace engine {
class World;
}

namespace player {

class PlayerSetup {
 public:
  // Loads and applies the settings; throws hx::BuildSettingsError naming the file and key.
  static void LoadSettings(const std::filesystem::path& file);
  // Makes `package` the app package's asset folder (the streaming-assets folder); throws
  // std::runtime_error when it is no folder.
  static void UsePackage(engine::World& world, const std::filesystem::path& package);
};

}  // namespace player
