#include "client/shell/wiring/system_wiring.h"

#include "client/resources/fetch/slow_download_hook.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/notices/game_loading.h"

namespace hx {

void WireSystem() {
  LuaManager::bindScripts = &LuaBinder::Bind;
  SlowDownloadHook::UpdateCurrentDownloadSlowlyFile = &GameLoading::UpdateCurrentDownloadSlowlyFile;
}

}  // namespace hx
