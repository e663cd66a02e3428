#pragma once
// Values the native side writes and the scripts read (the scripts may write them too; the last writer wins).
// Main thread only; nothing here is locked.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/core/prefs/view_visibility_manager.h"
#include "client/scripting/records/loading_file_list.h"
#include "engine/core/object.h"
#include "client/core/config/static_defaults.h"

class DataForLua {
  static std::shared_ptr<std::vector<int32_t>> MakeDelList() {
    auto list = std::make_shared<std::vector<int32_t>>();
    list->reserve(1000);
    return list;
  }

 public:
  static inline uint32_t LimitShowID = 0;
  // The server's visibility words as texts of 64 binary digits; null until the configuration reply.
  static inline std::shared_ptr<std::vector<std::string>> ViewVisibleValue;
  // Shared so the scripts' live handle and the native writers see one list.
  static inline std::shared_ptr<std::vector<int32_t>> objectIDDelList = MakeDelList();
  // The visibility manager's hidden sets themselves (it fills them from the configuration reply).
  static constexpr std::shared_ptr<std::map<int32_t, bool>>& hideGiftPackageVisible =
      ViewVisibilityManager::hideGiftPackageVisible;
  static constexpr std::shared_ptr<std::map<std::string, bool>>& hideCannonVisible =
      ViewVisibilityManager::hideCannonVisible;
  static inline int32_t GiftOpenTotalCount = 0;
  static inline std::optional<std::string> NewAccountFromHttp;
  // The names of the resource loads in flight, oldest first.
  static inline std::shared_ptr<LoadingFileList> loadingFiles = std::make_shared<LoadingFileList>();
  // The in-app web page panel on screen, if any.
  static inline std::shared_ptr<engine::Object> currentWebView;
  static inline int32_t checkNullObject = 0;
  static inline double slowlyDownloadFileLength = 0;
  static inline double slowlyDownloadFileCurrent = 0;

  // Tests start from a fresh process; the game itself never resets these.
  static void ResetStatics();

 private:
  static const hx::StaticDefaults defaults_;
};
