#pragma once
// What the demo's platform announces: the resource version of its update area and the values of the
// configuration reply that are the demo's own. Read from the demo's server file (demo/servers).

#include <filesystem>
#include <string>
#include <vector>

#include "client/core/config/build_settings.h"

namespace demo {

struct DemoConfig {
  std::string version;  // "1.00.0.1": major, two-digit minor, patch, build
  std::string gameId;   // the product's id on the platform, as the reply's "gameID"

  // Throws std::runtime_error naming the file and the key.
  static DemoConfig Load(const std::filesystem::path& file);

  // The version as the reply's digit string: major (one digit), minor (two), patch (one), build (four),
  // so "1.00.0.1" gives "10000001".
  std::string VersionDigits() const;
};

// The host names the servers answer under: every host override and every host of the settings' URLs
// and platform domains (with the fixed "api-" and "stat-" prefixes).
std::vector<std::string> ServedHosts(const hx::BuildSettings& settings);

// The host part of "https://host[:port]/...".
std::string HostOf(const std::string& url);

}  // namespace demo
