#pragma once
// How an SDK result's data reaches a script function: as a table built from the JSON answer (nil when
// absent). Included by the one translation unit that binds the SDK result call-backs.

#include <memory>

#include <nlohmann/json.hpp>

#include "luabind/json_value.h"
#include "luabind/stack.h"

namespace luabind {

template <>
struct Stack<std::shared_ptr<const nlohmann::json>> {
  static void Push(lua_State* L, const std::shared_ptr<const nlohmann::json>& value) {
    Stack<JsonValue>::Push(L, JsonValue{value});
  }
  // Script results of a call-back of this type carry no data back.
  static std::shared_ptr<const nlohmann::json> Get(lua_State*, int) { return nullptr; }
};

}  // namespace luabind
