#pragma once
// Test helpers for scripts run in a LuaState: the text of an expression, and the message of a failing chunk.

#include <string>

#include <lua.hpp>

#include "luabind/errors.h"
#include "luabind/lua_state.h"

namespace luabind::testing {

inline std::string Eval(LuaState& state, const std::string& expr) {
  state.DoString("__r = tostring(" + expr + ")");
  lua_getglobal(state.L(), "__r");
  std::string value = lua_tostring(state.L(), -1);
  lua_pop(state.L(), 1);
  return value;
}

// The error text of `chunk`, or the empty text when it runs.
inline std::string ErrorOf(LuaState& state, const std::string& chunk, const std::string& chunkName = "chunk") {
  try {
    state.DoString(chunk, chunkName);
  } catch (const LuaError& e) {
    return e.what();
  }
  return {};
}

}  // namespace luabind::testing
