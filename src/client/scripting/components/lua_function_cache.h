#pragma once
// Script functions by global dotted name, shared by every instance of one script-driven component type, so a
// name is looked up in the state once. The script host empties every cache when it clears its state: a handle
// of a disposed state is never handed out, and the next state's functions are looked up afresh.

#include <cstddef>
#include <string>
#include <unordered_map>

#include "luabind/function_handle.h"

namespace luabind {
class LuaState;
}  // namespace luabind

class LuaFunctionCache {
 public:
  LuaFunctionCache();
  ~LuaFunctionCache();
  LuaFunctionCache(const LuaFunctionCache&) = delete;
  LuaFunctionCache& operator=(const LuaFunctionCache&) = delete;

  // The cached handle, or an empty one; a handle whose state has gone counts as none.
  luabind::LuaFunction GetFunction(const std::string& functionName) const;
  // Replaces any earlier handle of the name.
  void SetFunction(const std::string& functionName, luabind::LuaFunction handle);

  // Nothing for an empty name or without a live state; otherwise the cached handle, else the state's global
  // of that dotted name (a miss reported by the binding layer), cached when it is found. A name not found is
  // looked up again next time.
  luabind::LuaFunction Resolve(const std::string& functionName, luabind::LuaState* state);

  size_t size() const { return functions_.size(); }
  void Clear() { functions_.clear(); }

  // Every cache of the process.
  static void ClearAll();

 private:
  std::unordered_map<std::string, luabind::LuaFunction> functions_;
};
