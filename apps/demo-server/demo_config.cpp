/*
 * Loads the demo's version and game id, and derives the digit form of the version and the host
 * names to serve. Load validates everything up front, so a bad file fails there with a message
 * instead of during a request.
 */
#include "demo_config.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "client/core/versions/version_numbers.h"

namespace demo {

DemoConfig DemoConfig::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw std::runtime_error("demo config " + file.string() + " cannot be opened");
  // With exceptions off, malformed JSON gives a discarded value, which the object check below
  // turns into an error naming the file.
  const auto json = nlohmann::json::parse(in, nullptr, false);
  if (!json.is_object()) throw std::runtime_error("demo config " + file.string() + " is not a JSON object");
  auto text = [&](const char* key) {
    if (!json.contains(key) || !json[key].is_string()) {
      throw std::runtime_error("demo config " + file.string() + ": key \"" + key + "\" must be a text");
    }
    return json[key].get<std::string>();
  };
  // The values fill the fields in declaration order and are read left to right, so a missing
  // version is reported before a missing gameId.
  DemoConfig config{text("version"), text("gameId")};
  (void)config.VersionDigits();  // checks the version's form now rather than at the first request
  return config;
}

std::string DemoConfig::VersionDigits() const {
  int32_t major = 0, minor = 0, patch = 0, build = 0;
  // The bounds keep each part within its width; a patch of 10, for example, would make nine digits
  // and shift the build.
  if (!CommonVariableVersions::GetVersion(version, major, minor, patch, build) || major < 0 || major > 9 || minor < 0 ||
      minor > 99 || patch < 0 || patch > 9 || build < 0 || build > 9999) {
    throw std::runtime_error("demo config: version \"" + version + "\" does not fit the reply's eight digits");
  }
  char digits[16];
  // Zero padding fixes each part's position: 2, 13, 4 and 56 give "21340056".
  std::snprintf(digits, sizeof digits, "%d%02d%d%04d", major, minor, patch, build);
  return digits;
}

std::string HostOf(const std::string& url) {
  const size_t scheme = url.find("://");
  const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  const size_t end = url.find_first_of(":/?", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> ServedHosts(const hx::BuildSettings& settings) {
  std::vector<std::string> hosts = {"api-" + settings.platformDomain, "stat-" + settings.platformDomain,
                                    "api-" + settings.platformBackupDomain, HostOf(settings.dataDownloadBase),
                                    HostOf(settings.applicationDownloadBase), HostOf(settings.h5GameUrl)};
  for (const auto& o : settings.hostOverrides) hosts.push_back(o.host);
  // Overrides may repeat hosts of the URLs, and std::unique drops only neighbouring duplicates, so
  // sorting comes first.
  std::sort(hosts.begin(), hosts.end());
  hosts.erase(std::unique(hosts.begin(), hosts.end()), hosts.end());
  return hosts;
}

}  // namespace demo
