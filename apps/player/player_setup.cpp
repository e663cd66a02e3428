/*
 * Applies the build settings, the host profile and the command line to the process and the world
 * before the first frame. Main calls LoadSettings first, since ApplyChannel needs its result, and
 * changes the profile before the host classes are registered with it. ChoosePlatform and
 * UsePackage then alter the application of a world that already exists.
 */
#include "player_setup.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "client/core/common_variable.h"
#include "client/core/config/build_settings.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/web/tls_settings.h"
#include "native/host_profile.h"

namespace player {

const hx::BuildSettings& PlayerSetup::LoadSettings(const std::filesystem::path& file) {
  const hx::BuildSettings& settings = hx::BuildSettings::Load(file);
  // Reached only once the file has loaded; a failed load leaves these statics and the web
  // configuration untouched.
  CommonVariable::ResetStatics();
  engine::Web::Configure(settings.WebSettings());
  return settings;
}

void PlayerSetup::ApplyChannel(const hx::BuildSettings& settings, native::HostProfile& profile) {
  if (!settings.channel) return;
  nlohmann::json config = nlohmann::json::parse(profile.channelConfig, nullptr, false);
  // Checked before anything is written, so the profile is unchanged when this throws. Text that
  // does not parse ends here too.
  if (!config.is_object()) throw std::runtime_error("the host profile's channel configuration is no JSON object");
  // The channel goes in twice, in two forms: channel 7 becomes the number 7 here and the text "7"
  // in sdkChannelID.
  config["channelID"] = *settings.channel;
  profile.channelConfig = config.dump();
  profile.sdkChannelID = std::to_string(*settings.channel);
}

void PlayerSetup::ChoosePlatform(engine::World& world, const std::string& platform,
                                 const native::HostProfile& profile) {
  // The "Linux" literal makes the whole expression a temporary string, which the reference keeps
  // alive to the end of the function.
  const std::string& name = !platform.empty() ? platform : !profile.platform.empty() ? profile.platform : "Linux";
  const auto chosen = native::RuntimePlatformNamed(name);
  if (!chosen) throw std::runtime_error("'" + name + "' is not Android, iPhone or Linux");
  world.application().set_platform(*chosen);
}

void PlayerSetup::UsePackage(engine::World& world, const std::filesystem::path& package) {
  if (!std::filesystem::is_directory(package)) {
    throw std::runtime_error("--package: '" + package.string() + "' is not a folder");
  }
  // Changes one entry in a copy and hands the whole set back, so the other folders keep their
  // values.
  engine::ApplicationFolders folders = world.application().folders();
  folders.streamingAssetsPath = std::filesystem::absolute(package).lexically_normal().string();
  world.application().set_folders(std::move(folders));
}

}  // namespace player
