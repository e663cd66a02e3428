#pragma once
// The build settings as the player must see them to reach the demo on loopback: the same file with the
// demo's CA, the direct addresses at the platform port, and every host override pointing at the port
// that serves its host (the update hosts at the update server, all others at the platform). Every other
// key, the cipher keys included, is copied unchanged, so both sides keep one source of truth.

#include <filesystem>
#include <string>

namespace demo {

struct ClientSettingsPorts {
  int platform = 0;  // the platform API (HTTPS)
  int update = 0;    // the update area (HTTPS, served by nginx)
};

class ClientSettings {
 public:
  // Reads `source`, writes the adjusted copy to `out` (through a temporary file, so a reader never sees
  // half a file). Throws std::runtime_error.
  static void Write(const std::filesystem::path& source, const std::filesystem::path& out,
                    const std::filesystem::path& caFile, const ClientSettingsPorts& ports);
};

}  // namespace demo
