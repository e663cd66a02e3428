#pragma once
// JSON values (answers of the native host) crossing into Lua: objects become tables, arrays 1-based
// tables, null nil.

#include <memory>

#include <nlohmann/json.hpp>

#include "luabind/stack.h"

namespace luabind {

struct JsonValue {
  std::shared_ptr<const nlohmann::json> value;
};

void PushJson(lua_State* L, const nlohmann::json& value);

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

}  // namespace luabind
