/*
 * Works out the folders and platform-dependent names the client uses, from the running
 * application, the build's identifier and BaseConfig::dynamicLoad. Most getters compute their
 * value on first use and keep it in a static string, where empty means not yet computed. The data,
 * table, curve and script paths build on PersistentDataPath, whose first call may also create the
 * folder on disk. ResetStatics empties these caches, which is needed before a changed platform or
 * setting can show.
 */
#include "client/core/paths/common_variable_paths.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>

#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/config/common_variable_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/paths/directories.h"
#include "engine/app/application.h"
#include "engine/core/world.h"

using engine::RuntimePlatform;

namespace {

const std::string& Identifier() { return hx::BuildSettings::Get().applicationIdentifier; }

bool IsWindowsPlayer(const engine::Application& app) { return app.platform() == RuntimePlatform::WindowsPlayer; }
bool IsLinuxPlayer(const engine::Application& app) { return app.platform() == RuntimePlatform::LinuxPlayer; }

// Owner-only, also when it existed before: it holds preferences, versions and downloaded code.
void MakePrivateFolder(const std::string& folder) {
  std::filesystem::create_directories(folder);
  // The mode is set on each call, because create_directories succeeds without touching the
  // permissions of a folder that already exists.
  if (::chmod(folder.c_str(), S_IRWXU) != 0) {
    throw std::system_error(errno, std::generic_category(), "cannot make " + folder + " private");
  }
}

// A failed creation is only logged: the path is still returned and cached, so the folder is not
// tried again until the caches are reset.
void LogCreationFailure(const std::exception& e) {
  TemplatePlugins::Log::LogManager::GetInstance().error("创建_PersistentDataPath出错{0}", std::string(e.what()));
}

}  // namespace

const engine::Application& CommonVariablePaths::App() { return engine::World::Current().application(); }

std::string CommonVariablePaths::PrivateDataFolder(const engine::Application& app) {
  return app.persistentDataPath() + "/" + Identifier() + "/";
}

// Each branch ends its path with "/", since callers append subfolders directly. Only two branches
// touch the disk: Android with dynamicLoad, and the Linux player, which also makes its folder
// private. The editor is tested first, so the platform is not consulted there.
std::string CommonVariablePaths::ComputePersistentDataPath(const engine::Application& app) {
  std::string path;
  if (app.isEditor()) {
    path = BaseConfig::dynamicLoad ? "d://" + Identifier() + "/" : "Assets/";
  } else if (app.platform() == RuntimePlatform::Android && BaseConfig::dynamicLoad) {
    if (!app.persistentDataPath().empty()) {
      path = app.persistentDataPath() + "/";
    } else {
      // Used when the system gives no persistent path. The first card that is a directory wins: if
      // "/mnt/sdcard/" is missing and "/mnt/sdcard0/" exists, the identifier "a.b" gives
      // "/mnt/sdcard0/a.b/files/".
      static constexpr std::array<const char*, 4> kCards = {"/mnt/sdcard/", "/mnt/sdcard0/", "/mnt/sdcard1/",
                                                             "/mnt/sdcard2/"};
      std::string card;
      for (const char* candidate : kCards) {
        // With an error code, a mount that is missing or unreadable counts as no directory instead
        // of throwing.
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) {
          card = candidate;
          break;
        }
      }
      path = card + Identifier() + "/files/";
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
      try {
        hx::MakeDirectories(path);
      } catch (const std::exception& e) {
        LogCreationFailure(e);
      }
    }
  } else if (app.platform() == RuntimePlatform::Android) {
    // Without dynamicLoad the identifier becomes a subfolder here, unlike the branch above, which
    // uses the persistent path itself.
    path = app.persistentDataPath() + "/" + Identifier() + "/";
  } else if (IsWindowsPlayer(app)) {
    path = app.dataPath() + "/" + Identifier() + "/";
  } else if (IsLinuxPlayer(app)) {
    path = PrivateDataFolder(app);
    try {
      MakePrivateFolder(path);
    } catch (const std::exception& e) {
      LogCreationFailure(e);
    }
  } else {
    path = app.temporaryCachePath() + "/" + Identifier() + "/";
  }
  return CommonVariableConfig::FormatPath(path);
}

std::string CommonVariablePaths::PersistentDataPath() {
  // The value of dynamicLoad at the first call decides the result; changing it later has no effect
  // until ResetStatics.
  if (_PersistentDataPath.empty()) _PersistentDataPath = ComputePersistentDataPath(App());
  return _PersistentDataPath;
}

std::string CommonVariablePaths::_PersistentLogBasePath() {
  if (!_PersistentDataPath.empty()) return _PersistentDataPath;
  const engine::Application& app = App();
  std::string path;
  if (app.isEditor()) {
    path = "d://" + Identifier() + "/";
  } else if (app.platform() == RuntimePlatform::Android) {
    path = app.persistentDataPath() + "/";
  } else if (IsWindowsPlayer(app)) {
    path = app.dataPath() + "/" + Identifier() + "/";
  } else if (IsLinuxPlayer(app)) {
    path = PrivateDataFolder(app);
  } else {
    path = app.temporaryCachePath() + "/" + Identifier() + "/";
  }
  return CommonVariableConfig::FormatPath(path);
}

std::string CommonVariablePaths::PersistentLogPath() {
  // The first call fixes the log folder: if it comes before PersistentDataPath, the logs stay
  // under the separately computed base even after the data path is known.
  if (_PersistentLogPath.empty()) _PersistentLogPath = _PersistentLogBasePath() + "Log/";
  return _PersistentLogPath;
}

std::string CommonVariablePaths::PersistentDataLevelPath() {
  // Without dynamicLoad this returns the empty string and caches nothing, so a call after the flag
  // is turned on still computes the path.
  if (_PersistentDataLevelPath.empty() && BaseConfig::dynamicLoad) {
    _PersistentDataLevelPath = PersistentDataPath() + CommonVariableConfig::DataLevelPath;
  }
  return _PersistentDataLevelPath;
}

namespace {

// With dynamicLoad the result is relative, just DataResourcePath plus the subfolder; otherwise the
// persistent data path goes in front. Callers must be ready for both forms.
std::string ResourceSubPath(const std::string& subFolder) {
  std::string relative = CommonVariableConfig::DataResourcePath + subFolder;
  return BaseConfig::dynamicLoad ? relative : CommonVariablePaths::PersistentDataPath() + relative;
}

}  // namespace

std::string CommonVariablePaths::PersistentDataTablePath() {
  if (_PersistentDataTablePath.empty()) _PersistentDataTablePath = ResourceSubPath(CommonVariableConfig::DataTablePath);
  return _PersistentDataTablePath;
}

std::string CommonVariablePaths::PersistentDataCurvePath() {
  if (_PersistentDataCurvePath.empty()) _PersistentDataCurvePath = ResourceSubPath(CommonVariableConfig::DataCurvePath);
  return _PersistentDataCurvePath;
}

std::string CommonVariablePaths::PersistentDataCurvePath_QJV() {
  // Puts the persistent data path in front whatever dynamicLoad says, unlike the curve path above,
  // which goes through ResourceSubPath. The script path below does the same.
  if (_PersistentDataCurvePath_QJV.empty()) {
    _PersistentDataCurvePath_QJV =
        PersistentDataPath() + CommonVariableConfig::DataResourcePath + "TURVO/" + CommonVariableConfig::DataCurvePath;
  }
  return _PersistentDataCurvePath_QJV;
}

std::string CommonVariablePaths::PersistentDataLuaPath() {
  if (_PersistentDataLuaPath.empty()) {
    _PersistentDataLuaPath = PersistentDataPath() + CommonVariableConfig::DataResourcePath + CommonVariableConfig::DataLuaPath;
  }
  return _PersistentDataLuaPath;
}

std::string CommonVariablePaths::ApplactionDataPath() {
  if (_ApplactionStreamingAssetsPath.empty()) {
    _ApplactionStreamingAssetsPath = CommonVariableConfig::FormatPath(App().streamingAssetsPath() + "/");
  }
  return _ApplactionStreamingAssetsPath;
}

std::string CommonVariablePaths::AssetBundleLoadPath() {
  // The suffix joins the data path with no slash between: "/x/base.apk" becomes
  // "/x/base.apk!assets/" before FormatPath sees it.
  if (_assetBundleLoadPath.empty()) _assetBundleLoadPath = CommonVariableConfig::FormatPath(App().dataPath() + "!assets/");
  return _assetBundleLoadPath;
}

std::string CommonVariablePaths::ApplicationName() {
  if (_ApplicationName.empty()) {
    RuntimePlatform platform = App().platform();
    _ApplicationName = platform == RuntimePlatform::Android        ? "Install.apk"
                       : platform == RuntimePlatform::IPhonePlayer ? "Install.ipa"
                                                                   : "Install.zip";
  }
  return _ApplicationName;
}

// Not cached, because the answer depends on the argument. makeAssets matters only off Android and
// iPhone, which use ".et" either way; elsewhere true gives ".et" and false ".csv".
std::string CommonVariablePaths::CSVExtension(bool makeAssets) {
  RuntimePlatform platform = App().platform();
  if (platform == RuntimePlatform::Android) return ".et";
  return platform == RuntimePlatform::IPhonePlayer || makeAssets ? ".et" : ".csv";
}

// Every platform other than the two mobile ones, the editor and the Linux player included, reports
// "StandaloneWindows".
std::string CommonVariablePaths::GetNetworkPlatform() {
  RuntimePlatform platform = App().platform();
  if (platform == RuntimePlatform::Android) return "Android";
  if (platform == RuntimePlatform::IPhonePlayer) return "iPhone";
  return "StandaloneWindows";
}

// The derived paths hold copies of the persistent data path, so they must be cleared together with
// it; a new cached path has to be added here, or it would keep its old value after a reset.
void CommonVariablePaths::ResetStatics() {
  _ApplicationName.clear();
  _ApplactionStreamingAssetsPath.clear();
  _assetBundleLoadPath.clear();
  _PersistentDataPath.clear();
  _PersistentLogPath.clear();
  _PersistentDataLevelPath.clear();
  _PersistentDataTablePath.clear();
  _PersistentDataCurvePath.clear();
  _PersistentDataCurvePath_QJV.clear();
  _PersistentDataLuaPath.clear();
}
