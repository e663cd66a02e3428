#pragma once
// JSON values crossing between Lua and the native host: objects become tables, arrays 1-based tables,
// null nil; and back, a table whose keys are exactly 1..n (n > 0) is an array, any other table an object
// with text keys (number keys written as Lua writes them). Integral numbers become JSON integers.

#include <memory>

#include <nlohmann/json.hpp>

#include "luabind/stack.h"

namespace luabind {

struct JsonValue {
  std::shared_ptr<const nlohmann::json> value;
};

void PushJson(lua_State* L, const nlohmann::json& value);
// The value at idx as JSON. Throws ArgError for a value JSON cannot hold (a function, userdata, a
// thread) and for tables nested deeper than 64 (which a table that holds itself also reaches).
nlohmann::json ReadJson(lua_State* L, int idx);

template <>
struct Stack<JsonValue> {
  static void Push(lua_State* L, const JsonValue& v) {
    if (!v.value) {
      lua_pushnil(L);
      return;
    }
    PushJson(L, *v.value);
  }
};

// Parameter tables of native calls. nil reads as JSON null.
template <>
struct Stack<nlohmann::json> {
  static void Push(lua_State* L, const nlohmann::json& value) { PushJson(L, value); }
  static bool Is(lua_State* L, int idx, bool) { return lua_isnoneornil(L, idx) || lua_istable(L, idx); }
  static nlohmann::json Check(lua_State* L, int idx, int argNo) {
    if (lua_isnoneornil(L, idx)) return nullptr;
    if (!lua_istable(L, idx)) ThrowTypeError(L, idx, argNo, "table");
    return ReadJson(L, idx);
  }
  static nlohmann::json Get(lua_State* L, int idx) { return lua_istable(L, idx) ? ReadJson(L, idx) : nullptr; }
};

}  // namespace luabind
