#pragma once
// The writable data folder: copies made on first launch, hot-updated files and stored split downloads.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hx {

class DataFolderSource {
 public:
  // PersistentDataPath + name; none (logged) for a name that would leave the folder.
  static std::optional<std::string> PathOf(const std::string& name);
  static bool Has(const std::string& path);

  struct FileLookup {
    std::optional<std::string> path;  // PathOf
    bool regularFile = false;         // Has(path)
  };
  // PathOf and Has together, from one walk of the disk where the safe join's look-up settles both.
  static FileLookup Find(const std::string& name);

  struct FileRead {
    bool refused = false;                        // the name would leave the folder (logged)
    std::optional<std::vector<uint8_t>> bytes;  // none: missing, no regular file, unreadable or too large
  };
  // The copy of name read whole, at most maxBytes. The open itself refuses a link on the path, so it is the
  // check too; only a path with a link on it takes PathOf's full check first.
  static FileRead ReadFile(const std::string& name, uint64_t maxBytes);
};

}  // namespace hx
