/*
 * Publishes through DataForLua which resources are loading and how far the slow downloads have
 * come. Adding a slow request may also call the scripts' notice function, and each accepted update
 * sums the whole list afresh. Clearing the host drops the requests and the function handle but
 * keeps the time of the last notice, which only ResetStatics sets back.
 */
#include "client/scripting/notices/game_loading.h"

#include <algorithm>

#include "client/scripting/host/lua_manager.h"
#include "client/scripting/records/data_for_lua.h"
#include "engine/core/world.h"
#include "luabind/stack.h"

void GameLoading::AddLoadingFiles(const std::string& file) { DataForLua::loadingFiles->push_back(file); }

void GameLoading::RemoveLoadingFiles(const std::string& file) { DataForLua::loadingFiles->RemoveFirst(file); }

void GameLoading::UpdateCurrentDownloadSlowlyFile(const std::shared_ptr<engine::WebRequest>& request, bool remove) {
  if (!LuaManager::inited || !request) return;
  auto found = std::find(allSlowFiles.begin(), allSlowFiles.end(), request);
  if (remove) {
    if (found != allSlowFiles.end()) allSlowFiles.erase(found);
  } else if (found == allSlowFiles.end()) {
    allSlowFiles.push_back(request);
    const auto now = static_cast<float>(engine::World::Current().realtimeSinceStartup());
    // Limits notices to one in 5 seconds. A request added sooner still counts in the sums but
    // causes no notice later.
    if (now - lastNotifyLua > 5.0f) {
      lastNotifyLua = now;
      if (!luaFuncOpenDownloadSlowTips) {
        if (auto state = LuaManager::Instance().LuaState()) {
          luaFuncOpenDownloadSlowTips = state->GetFunction("OpenDownloadSlowTips");
        }
      }
      luaFuncOpenDownloadSlowTips.Call();
    }
  }
  if (allSlowFiles.empty()) {
    // With nothing slow left, current is set to the last length, so the progress reads as
    // complete.
    DataForLua::slowlyDownloadFileCurrent = DataForLua::slowlyDownloadFileLength;
    return;
  }
  double current = 0;
  double length = 0;
  for (const auto& slow : allSlowFiles) {
    const auto bytes = static_cast<double>(slow->downloadedBytes());
    current += bytes;
    // Estimates the full size from the share done: 300 bytes at 0.25 give 1200. The floor of 0.01
    // prevents a division by zero.
    length += bytes / std::max(static_cast<double>(slow->downloadProgress()), 0.01);
  }
  DataForLua::slowlyDownloadFileLength = length;
  DataForLua::slowlyDownloadFileCurrent = current;
}

void GameLoading::OnScriptHostCleared() {
  allSlowFiles.clear();
  luaFuncOpenDownloadSlowTips = {};
}

void GameLoading::ResetStatics() {
  lastNotifyLua = 0;
  allSlowFiles.clear();
  luaFuncOpenDownloadSlowTips = {};
}
