#pragma once
// The process-wide record of loaded bundles, by source file and by bundle name, so the same bundle is
// never loaded twice at once.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AssetBundle;

class LoadedBundles {
 public:
  // False when a loaded bundle already has this name or (when not empty) this source path.
  static bool Claim(const std::string& pathKey, const std::string& name);
  static void Release(const std::string& pathKey, const std::string& name);
  static bool IsLoaded(const std::string& name);
  // The bundle object of a claimed name, for lookups of loaded assets by bundle name.
  static void Attach(const std::string& name, std::weak_ptr<AssetBundle> bundle);
  static std::shared_ptr<AssetBundle> Find(const std::string& name);
  static std::vector<std::shared_ptr<AssetBundle>> All();
  // Back to a fresh process state.
  static void Reset();
};

}  // namespace engine
