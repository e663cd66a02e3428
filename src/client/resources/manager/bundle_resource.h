#pragma once
// The resource a loaded bundle gives the cache: its first asset, with a template built into a scene-object
// template (outside the scene, the source of Instantiate); and the unload of a bundle with everything made
// from it, that template included.

#include <memory>

#include "engine/bundles/asset_bundle.h"
#include "engine/core/object.h"

namespace engine {
class World;
}

class BundleResource {
 public:
  // Extracts every asset of the bundle; null when it has none or its first one cannot be made.
  static std::shared_ptr<engine::Object> Extract(engine::World& world, engine::AssetBundle& bundle);
  static void Unload(const std::shared_ptr<engine::AssetBundle>& bundle,
                     const std::shared_ptr<engine::Object>& resource);
};
