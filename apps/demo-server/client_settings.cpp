/*
 * Derives the client's settings from the source by parsing the same text twice. The typed form
 * tells which hosts belong to the update area, while the plain JSON form is edited and written, so
 * keys not touched here carry over.
 */
#include "client_settings.h"

#include <fstream>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "client/core/config/build_settings.h"
#include "demo_config.h"

namespace demo {

void ClientSettings::Write(const std::filesystem::path& source, const std::filesystem::path& out,
                           const std::filesystem::path& caFile, const ClientSettingsPorts& ports) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw std::runtime_error("build settings " + source.string() + " cannot be opened");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const hx::BuildSettings settings = hx::BuildSettings::Parse(text, source.string());
  nlohmann::json json = nlohmann::json::parse(text);

  // A set, since both download URLs may name the same host.
  const std::set<std::string> updateHosts = {HostOf(settings.dataDownloadBase),
                                             HostOf(settings.applicationDownloadBase)};
  const std::string platform = "127.0.0.1:" + std::to_string(ports.platform);
  // Made absolute so that it holds whatever directory the client starts in.
  json["caBundlePath"] = std::filesystem::absolute(caFile).string();
  json["platformDirectAddress"] = platform;
  json["platformBackupDirectAddress"] = platform;
  for (auto& entry : json["hostOverrides"]) {
    // The override's host decides the port: one of the two download hosts goes to the update
    // server, another host to the platform.
    const bool update = updateHosts.contains(entry["host"].get<std::string>());
    entry["toHost"] = "127.0.0.1";
    entry["toPort"] = update ? ports.update : ports.platform;
  }

  const std::filesystem::path temporary = out.string() + ".tmp";
  {
    std::ofstream file(temporary, std::ios::trunc);
    if (!file) throw std::runtime_error("cannot write " + temporary.string());
    file << json.dump(2) << '\n';
    // A write error must show before the rename, or it would put a partial file in place.
    if (!file.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::filesystem::rename(temporary, out);
}

}  // namespace demo
