/*
 * Caches one script function handle and fetches it again through LuaManager when the cached one
 * tests empty.
 */
#include "client/scripting/sink/ostav_callback.h"

#include "client/scripting/host/lua_manager.h"

namespace {
luabind::LuaFunction g_cache;
}

luabind::LuaFunction OstavCallBack::OstavCallBackFunction() {
  if (!g_cache) {
    // Cleared first, so both early returns give an empty handle.
    g_cache = {};
    if (!LuaManager::HasInstance()) return g_cache;
    auto state = LuaManager::Instance().LuaState();
    if (!state || state->disposed()) return g_cache;
    g_cache = state->GetFunction("OstavCallBack.OstavCallBack");
  }
  return g_cache;
}

void OstavCallBack::ResetStatics() { g_cache = {}; }
