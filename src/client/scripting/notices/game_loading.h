#pragma once
// Two notices for the scripts: the names of the resources being loaded now, and the progress of downloads
// that have become slow. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/web/web_request.h"
#include "luabind/function_handle.h"

class GameLoading {
 public:
  static void AddLoadingFiles(const std::string& file);
  static void RemoveLoadingFiles(const std::string& file);

  // Marks a web request as slow (or no longer slow) and publishes the slow downloads' progress. Nothing
  // happens while the scripts are not ready.
  static void UpdateCurrentDownloadSlowlyFile(const std::shared_ptr<engine::WebRequest>& request, bool remove);

  // The script host has cleared: the slow requests it was told of are dropped, never read again, and the
  // notice function is looked up afresh in the next state.
  static void OnScriptHostCleared();

  static void ResetStatics();

  static inline float lastNotifyLua = 0;
  static inline std::vector<std::shared_ptr<engine::WebRequest>> allSlowFiles;
  static inline luabind::LuaFunction luaFuncOpenDownloadSlowTips;
};
