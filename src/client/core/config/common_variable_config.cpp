#include "client/core/config/common_variable_config.h"

#include "client/core/config/build_settings.h"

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

void CommonVariableConfig::ResetStatics() {
  GameId = 8;
  ClientKind = 4;
  TableExtension = ".txt";
  LuaExtension = ".lua";
  DynamicExtension = ".ostav3d";
  StaticExtension = ".prefab";
  BreakPointExtension = ".temp";
  BreakPointVersion = ".cfg";
  AddressFileName = "address.config";
  VersionFileName = "version.config";
  RevisionFileName = "revision.txt";
  IosPackTimeFileName = "iospacktime.txt";
  FileConfigFileName = "filelist.config";
  FPartConfigFileName = "pfilelist.config";
  RandConfigFileName = "randfilelist.config";
  FileListFileName = "filelist.list";
  FileListFileNameTemp = "filelist.temp";
  FileConfusedMapping = "fileconfused.mapping";
  FileSplitConfig = "filesplitlist.config";
  FileListSplitDownloaded = "filesplitdownloaded_";
  PlatformFileName = "platform.txt";
  UnpackFileName = "unpack.config";
  FileHeader = "file:///";
  LayerHide = 0;
  HTTP_HEADER_API = "api-";
  HTTP_HEADER_M = "m-";
  HTTP_HEADER_STAT = "stat-";
  IsSubmitEnvironment = false;
  DataLevelPath = "Level/";
  DataResourcePath = "LoadResources/";
  DataDependicesPath = "LoadDependices/";
  DataTablePath = "table/";
  DataCurvePath = "CurvePath/";
  DataSkillEffectPath = "PlayerSkill/";
  DataNavPath = "NavigationData/";
  DataLuaPath = "Lua/";
  UISound = "GAudios/Ui/";
  current_ = 0;
  length_ = 0;
  if (hx::BuildSettings::IsLoaded()) {
    ApplySettings(hx::BuildSettings::Get());
  } else {
    H5GameUrl.clear();
    HTTP_PLATFORM_DN.clear();
    HTTP_PLATFORM_BAk_DN.clear();
    HttpDataDownLoadPath.clear();
    HttpApplicationDownLoadPath.clear();
    PersistentBuildPath.clear();
  }
}
