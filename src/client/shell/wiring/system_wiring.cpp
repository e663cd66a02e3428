#include "client/shell/wiring/system_wiring.h"

#include "client/core/config/common.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/platform/channel/channel_bridge.h"
#include "client/platform/device/device_call_back_manager.h"
#include "client/platform/device/device_interface.h"
#include "client/resources/fetch/slow_download_hook.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/notices/game_loading.h"
#include "luabind/stack.h"

namespace hx {

namespace {

// The avatar answer goes to the scripts' function, looked up at every call (a missing one is reported).
void CallScriptWithText(std::string_view functionName, const std::string& argument) {
  if (!LuaManager::HasInstance()) return;
  const auto state = LuaManager::Instance().LuaState();
  if (!state) return;
  const luabind::LuaFunction function = state->GetFunction(std::string(functionName), true);
  if (function) function.Call(argument);
}

}  // namespace

void WireSystem() {
  LuaManager::bindScripts = &LuaBinder::Bind;
  SlowDownloadHook::UpdateCurrentDownloadSlowlyFile = &GameLoading::UpdateCurrentDownloadSlowlyFile;
  DeviceCallBackManager::callScript = &CallScriptWithText;
  Common::channelID = [] { return ChannelBridge::Instance().ChannelID(); };
  CustPlayerPrefs::getLaunchCount = &CS::DeviceInterface::getLaunchCount;
}

}  // namespace hx
