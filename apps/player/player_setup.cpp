#include "player_setup.h"

#include <stdexcept>

#include "client/core/common_variable.h"
#include "client/core/config/build_settings.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/web/tls_settings.h"

namespace player {

void PlayerSetup::LoadSettings(const std::filesystem::path& file) {
  const hx::BuildSettings& settings = hx::BuildSettings::Load(file);
  CommonVariable::ResetStatics();
  engine::TlsSettings tls;
  tls.caBundlePath = settings.caBundlePath;
  for (const auto& o : settings.hostOverrides) {
    tls.overrides.push_back(engine::HostOverride{o.host, static_cast<uint16_t>(o.port), o.toHost,
                                                 static_cast<uint16_t>(o.toPort)});
  }
  engine::Web::Configure(std::move(tls));
}

void PlayerSetup::UsePackage(engine::World& world, const std::filesystem::path& package) {
  if (!std::filesystem::is_directory(package)) {
    throw std::runtime_error("--package: '" + package.string() + "' is not a folder");
  }
  engine::ApplicationFolders folders = world.application().folders();
  folders.streamingAssetsPath = std::filesystem::absolute(package).lexically_normal().string();
  world.application().set_folders(std::move(folders));
}

}  // namespace player
