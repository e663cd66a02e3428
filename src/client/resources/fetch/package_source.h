#pragma once
// The read-only package: its bundle folder and its streaming-assets folder.

#include <optional>
#include <string>

namespace hx {

class PackageSource {
 public:
  // AssetBundleLoadPath + name; none (logged) for an unsafe name.
  static std::optional<std::string> BundlePathOf(const std::string& name);
  // ApplactionDataPath + name; none (logged) for an unsafe name.
  static std::optional<std::string> FilePathOf(const std::string& name);
};

}  // namespace hx
