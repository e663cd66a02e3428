/*
 * Keeps script function handles by name and lets all the caches be emptied together. Each cache
 * enters a process-wide list when constructed and leaves it when destroyed, which is how ClearAll
 * reaches them. Resolve tries the cache before the state and stores only what it finds.
 */
#include "client/scripting/components/lua_function_cache.h"

#include <algorithm>
#include <vector>

#include "luabind/lua_state.h"

namespace {

// The caches are static members of their component types; this list lets the host clear them all.
std::vector<LuaFunctionCache*>& Caches() {
  // Built on first use, so a static cache can register whatever the order of initialization, and
  // the list is destroyed after it.
  static std::vector<LuaFunctionCache*> caches;
  return caches;
}

}  // namespace

LuaFunctionCache::LuaFunctionCache() { Caches().push_back(this); }

LuaFunctionCache::~LuaFunctionCache() { std::erase(Caches(), this); }

luabind::LuaFunction LuaFunctionCache::GetFunction(const std::string& functionName) const {
  const auto it = functions_.find(functionName);
  if (it == functions_.end() || !it->second) return {};
  return it->second;
}

void LuaFunctionCache::SetFunction(const std::string& functionName, luabind::LuaFunction handle) {
  functions_[functionName] = std::move(handle);
}

luabind::LuaFunction LuaFunctionCache::Resolve(const std::string& functionName, luabind::LuaState* state) {
  if (functionName.empty() || state == nullptr || state->disposed()) return {};
  if (auto cached = GetFunction(functionName)) return cached;
  auto found = state->GetFunction(functionName, true);
  if (found) SetFunction(functionName, found);
  return found;
}

void LuaFunctionCache::ClearAll() {
  for (auto* cache : Caches()) cache->Clear();
}
