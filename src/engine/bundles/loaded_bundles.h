#pragma once
// The process-wide record of loaded bundles, by source file and by bundle name, so the same bundle is
// never loaded twice at once.

#include <string>

namespace engine {

class LoadedBundles {
 public:
  // False when a loaded bundle already has this name or (when not empty) this source path.
  static bool Claim(const std::string& pathKey, const std::string& name);
  static void Release(const std::string& pathKey, const std::string& name);
  static bool IsLoaded(const std::string& name);
  // Back to a fresh process state.
  static void Reset();
};

}  // namespace engine
