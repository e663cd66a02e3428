#pragma once
// How the date-time value crosses: a userdata of the class library's date-time class holding its own
// copy (a value, not a shared object). Included by the translation units that bind date-time members.

#include <memory>

#include "client/core/text/tick_date_time.h"
#include "luabind/stack.h"

namespace luabind {

template <>
struct Stack<hx::TickDateTime> {
  static void Push(lua_State* L, const hx::TickDateTime& value) {
    ObjectStack<hx::TickDateTime>::Push(L, std::make_shared<hx::TickDateTime>(value));
  }
  static bool Is(lua_State* L, int idx, bool strict) {
    return !lua_isnoneornil(L, idx) && ObjectStack<hx::TickDateTime>::Is(L, idx, strict);
  }
  static hx::TickDateTime Check(lua_State* L, int idx, int argNo) {
    const hx::TickDateTime* value = ObjectStack<hx::TickDateTime>::ToPointer(L, idx);
    if (value == nullptr) ThrowTypeError(L, idx, argNo, "Std.DateTime");
    return *value;
  }
  static hx::TickDateTime Get(lua_State* L, int idx) {
    const hx::TickDateTime* value = ObjectStack<hx::TickDateTime>::ToPointer(L, idx);
    return value != nullptr ? *value : hx::TickDateTime();
  }
};

}  // namespace luabind
