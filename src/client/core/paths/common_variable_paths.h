#pragma once
// The data folder and its sub-folders per platform, the package folders, and the platform-named files.
// Each path is computed on first use from the flags of that moment and kept (recomputed only while
// empty). They read the current world's application (its platform and folders).
//
// On Linux the data folder is a private per-user folder (the engine's persistent folder, 0700), never
// a shared temporary folder that another user could prepare.

#include <string>

namespace engine {
class Application;
}

class CommonVariablePaths {
 public:
  // Every result uses forward slashes and ends in "/".
  static std::string PersistentDataPath();
  static std::string _PersistentLogBasePath();
  static std::string PersistentLogPath();
  // Empty, and recomputed on each use, while dynamicLoad is off.
  static std::string PersistentDataLevelPath();
  // Relative ("LoadResources/table/") with dynamicLoad, under the data folder otherwise.
  static std::string PersistentDataTablePath();
  static std::string PersistentDataCurvePath();
  static std::string PersistentDataCurvePath_QJV();
  static std::string PersistentDataLuaPath();
  static std::string ApplactionDataPath();
  static std::string AssetBundleLoadPath();
  // "Install.apk" / "Install.ipa" / "Install.zip".
  static std::string ApplicationName();

  // ".et" on Android and iPhone, and elsewhere when makeAssets is set; ".csv" otherwise.
  static std::string CSVExtension(bool makeAssets);
  // The update server's platform folder.
  static std::string GetNetworkPlatform();

  // Forgets every kept path (tests; a fresh world).
  static void ResetStatics();

 private:
  static const engine::Application& App();
  static std::string ComputePersistentDataPath(const engine::Application& app);
  static std::string PrivateDataFolder(const engine::Application& app);

  static inline std::string _ApplicationName;
  static inline std::string _ApplactionStreamingAssetsPath;
  static inline std::string _assetBundleLoadPath;
  static inline std::string _PersistentDataPath;
  static inline std::string _PersistentLogPath;
  static inline std::string _PersistentDataLevelPath;
  static inline std::string _PersistentDataTablePath;
  static inline std::string _PersistentDataCurvePath;
  static inline std::string _PersistentDataCurvePath_QJV;
  static inline std::string _PersistentDataLuaPath;
};
