/*
 * Supplies the platform endpoints and resets the shared configuration statics. Values arrive by
 * two routes: keys and direct addresses are read from the loaded build settings on each call,
 * while hosts, download bases and the build folder are copied into changeable statics by
 * ApplySettings. A change made through a setter therefore lasts only until the next copy or reset.
 */
#include "client/core/config/common_variable_config.h"

#include "client/core/config/build_settings.h"

// Throws BuildSettingsError before Load, because Get does; the three accessors below do the same.
const std::string& CommonVariableConfig::DESFileKey() { return hx::BuildSettings::Get().desFileKey; }
const std::string& CommonVariableConfig::DESStringKey() { return hx::BuildSettings::Get().desStringKey; }
const std::string& CommonVariableConfig::HTTP_PLATFORM_DN_IP() {
  return hx::BuildSettings::Get().platformDirectAddress;
}
const std::string& CommonVariableConfig::HTTP_PLATFORM_BAk_DN_IP() {
  return hx::BuildSettings::Get().platformBackupDirectAddress;
}

std::string CommonVariableConfig::HttpPlatformDN() {
  return IsSubmitEnvironment ? HTTP_PLATFORM_BAk_DN : HTTP_PLATFORM_DN;
}

std::string CommonVariableConfig::HttpPlatformDN_IP() {
  return IsSubmitEnvironment ? HTTP_PLATFORM_BAk_DN_IP() : HTTP_PLATFORM_DN_IP();
}

std::string CommonVariableConfig::HttpPlatformUrlApi() { return HttpHeader + HTTP_HEADER_API + HttpPlatformDN() + "/"; }

std::string CommonVariableConfig::HttpPlatformUrlApi_IP() { return HttpHeader + HttpPlatformDN_IP() + "/"; }

std::string CommonVariableConfig::HttpPlatformUrlStat() { return HttpHeader + HTTP_HEADER_STAT + HTTP_PLATFORM_DN + "/"; }

std::string CommonVariableConfig::HttpPlatformUrlM() { return HttpHeader + HTTP_HEADER_M + HttpPlatformDN() + "/"; }

std::string CommonVariableConfig::FormatPath(const std::optional<std::string>& path) {
  if (!path || path->empty()) return {};
  std::string result = *path;
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  return result;
}

float CommonVariableConfig::Percent() {
  // Integer division would turn 1 / 4 into 0 and could not take a zero length.
  return static_cast<float>(static_cast<double>(current_) / static_cast<double>(length_));
}

void CommonVariableConfig::ApplySettings(const hx::BuildSettings& settings) {
  H5GameUrl = settings.h5GameUrl;
  HTTP_PLATFORM_DN = settings.platformDomain;
  HTTP_PLATFORM_BAk_DN = settings.platformBackupDomain;
  HttpDataDownLoadPath = settings.dataDownloadBase;
  HttpApplicationDownLoadPath = settings.applicationDownloadBase;
  PersistentBuildPath = settings.buildMachineFolder;
}

// A new changeable static has to be added here, or ResetStatics will not restore it; the const
// ones need no entry.
const hx::StaticDefaults CommonVariableConfig::defaults_(&GameId, &ClientKind, &TableExtension, &LuaExtension,
    &DynamicExtension, &StaticExtension, &BreakPointExtension, &BreakPointVersion, &AddressFileName, &VersionFileName,
    &RevisionFileName, &IosPackTimeFileName, &FileConfigFileName, &FPartConfigFileName, &RandConfigFileName,
    &FileListFileName, &FileListFileNameTemp, &FileConfusedMapping, &FileSplitConfig, &FileListSplitDownloaded,
    &PlatformFileName, &UnpackFileName, &FileHeader, &LayerHide, &H5GameUrl, &HTTP_PLATFORM_DN, &HTTP_PLATFORM_BAk_DN,
    &HTTP_HEADER_API, &HTTP_HEADER_M, &HTTP_HEADER_STAT, &IsSubmitEnvironment, &HttpDataDownLoadPath,
    &HttpApplicationDownLoadPath, &DataLevelPath, &DataResourcePath, &DataDependicesPath, &DataTablePath,
    &DataCurvePath, &DataSkillEffectPath, &DataNavPath, &DataLuaPath, &PersistentBuildPath, &UISound, &current_,
    &length_);

void CommonVariableConfig::ResetStatics() {
  defaults_.Restore();
  // Must follow Restore, which would otherwise wipe the copied hosts and paths back to empty. The
  // check keeps a reset before Load from throwing.
  if (hx::BuildSettings::IsLoaded()) ApplySettings(hx::BuildSettings::Get());
}
