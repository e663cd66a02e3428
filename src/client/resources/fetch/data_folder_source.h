#pragma once
// The writable data folder: copies made on first launch, hot-updated files and stored split downloads.

#include <optional>
#include <string>

namespace hx {

class DataFolderSource {
 public:
  // PersistentDataPath + name; none (logged) for a name that would leave the folder.
  static std::optional<std::string> PathOf(const std::string& name);
  static bool Has(const std::string& path);
};

}  // namespace hx
