#pragma once
// CommonVariable's constants, the platform hosts and the endpoints built from them. Plain static state
// of the main thread; worker threads only read it. The values marked "fixed" cannot be changed.

#include <cstdint>
#include <optional>
#include <string>

#include "client/core/config/static_defaults.h"

namespace hx {
class BuildSettings;
}

class CommonVariableConfig {
 public:
  static inline uint32_t GameId = 8;
  static inline uint32_t ClientKind = 4;
  static inline std::string TableExtension = ".txt";
  static inline std::string LuaExtension = ".lua";
  static inline std::string DynamicExtension = ".ostav3d";
  static inline std::string StaticExtension = ".prefab";
  static inline std::string BreakPointExtension = ".temp";
  static inline std::string BreakPointVersion = ".cfg";
  static inline std::string AddressFileName = "address.config";
  static inline std::string VersionFileName = "version.config";
  static inline std::string RevisionFileName = "revision.txt";
  static inline std::string IosPackTimeFileName = "iospacktime.txt";
  static inline std::string FileConfigFileName = "filelist.config";
  static inline std::string FPartConfigFileName = "pfilelist.config";
  static inline std::string RandConfigFileName = "randfilelist.config";
  static inline std::string FileListFileName = "filelist.list";
  static inline std::string FileListFileNameTemp = "filelist.temp";
  static inline std::string FileConfusedMapping = "fileconfused.mapping";
  static inline std::string FileSplitConfig = "filesplitlist.config";
  static inline std::string FileListSplitDownloaded = "filesplitdownloaded_";
  static inline std::string PlatformFileName = "platform.txt";
  static inline std::string UnpackFileName = "unpack.config";
  // Fixed, from the build settings: the file decryptor's password and the string cipher's key.
  static const std::string& DESFileKey();
  static const std::string& DESStringKey();
  static inline const std::string abExt = ".ast";
  static constexpr uint64_t abOffset = 711;
  static inline const std::string _activity = "_activity";
  static inline std::string FileHeader = "file:///";
  static inline int32_t LayerHide = 0;
  static inline std::string H5GameUrl;
  static inline std::string HTTP_PLATFORM_DN;
  static inline std::string HTTP_PLATFORM_BAk_DN;
  // Fixed, from the build settings: "address:port" of the platform API by direct address.
  static const std::string& HTTP_PLATFORM_DN_IP();
  static const std::string& HTTP_PLATFORM_BAk_DN_IP();
  static inline std::string HTTP_HEADER_API = "api-";
  static inline std::string HTTP_HEADER_M = "m-";
  static inline std::string HTTP_HEADER_STAT = "stat-";
  static inline bool IsSubmitEnvironment = false;
  static inline std::string HttpDataDownLoadPath;
  static inline std::string HttpApplicationDownLoadPath;
  static inline std::string DataLevelPath = "Level/";
  static inline std::string DataResourcePath = "LoadResources/";
  static inline std::string DataDependicesPath = "LoadDependices/";
  static inline std::string DataTablePath = "table/";
  static inline std::string DataCurvePath = "CurvePath/";
  static inline std::string DataSkillEffectPath = "PlayerSkill/";
  static inline std::string DataNavPath = "NavigationData/";
  static inline std::string DataLuaPath = "Lua/";
  static inline std::string PersistentBuildPath;
  static inline std::string UISound = "GAudios/Ui/";
  static inline const std::string HttpHeader = "https://";

  // --- Endpoints; each ends in "/".
  static std::string HttpPlatformDN();
  static std::string HttpPlatformDN_IP();
  static std::string HttpPlatformUrlApi();
  static std::string HttpPlatformUrlApi_IP();
  // Always the main domain, whatever IsSubmitEnvironment says.
  static std::string HttpPlatformUrlStat();
  static std::string HttpPlatformUrlM();

  static void SET_HTTP_PLATFORM_DN(const std::string& value) { HTTP_PLATFORM_DN = value; }
  static void SET_HTTP_PLATFORM_BAk_DN(const std::string& value) { HTTP_PLATFORM_BAk_DN = value; }
  static void SET_HTTP_HEADER_API(const std::string& value) { HTTP_HEADER_API = value; }
  static void SET_HTTP_HEADER_M(const std::string& value) { HTTP_HEADER_M = value; }
  static void SET_HTTP_HEADER_STAT(const std::string& value) { HTTP_HEADER_STAT = value; }

  // Empty for an empty or absent path; otherwise every backslash becomes a forward slash.
  static std::string FormatPath(const std::optional<std::string>& path);

  // --- Progress pair of the scripts.
  static int32_t current() { return current_; }
  static void set_current(int32_t value) { current_ = value; }
  static int32_t length() { return length_; }
  static void set_length(int32_t value) { length_ = value; }
  // current / length in double precision; not finite when length is 0.
  static float Percent();

  // Initial values again, the setting-valued ones from the loaded build settings (empty before Load).
  static void ResetStatics();
  static void ApplySettings(const hx::BuildSettings& settings);

 private:
  static inline int32_t current_ = 0;
  static inline int32_t length_ = 0;
  static const hx::StaticDefaults defaults_;
};
