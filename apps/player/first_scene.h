#pragma once
// The first scene as the game ships it, built in code: the game's layer names, the UI root with its UI and
// popup cameras, the main camera, and the root object "Main" with the editor-set GlobalConfig and the entry
// component. The
// editor-set values come from the scene file (--scene):
//   {"GlobalConfig": {"dynamicLoad": true, "guidebug": false, "skinID": 0, ...},
//    "HxGameEntry": {"strBuildVersion": "1.00.0.0", "reversion": "1"}}
// every key optional; a key of the wrong type is an error naming it. A build version the build settings
// give wins over the scene's.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class HxGameEntry;
namespace engine {
class World;
}

namespace player {

class FirstScene {
 public:
  // Builds the scene in `world`; the entry is created (and so starts) when "Main" becomes active, last.
  // Throws std::runtime_error naming the file and the key of a wrong value.
  static std::shared_ptr<HxGameEntry> Load(engine::World& world, const std::filesystem::path& sceneFile,
                                           const std::optional<std::string>& buildVersion);
};

}  // namespace player
