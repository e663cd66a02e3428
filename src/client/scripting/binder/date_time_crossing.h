/*
 * Gives the script stack its conversions for two time value types. Push wraps a copy in a shared
 * pointer for ObjectStack, and the readers copy the value back out, so native changes after a push
 * do not reach the script's object. Check and Get differ in what happens when no object of the
 * type is found.
 */
#pragma once
// How the date-time and time-span values cross: a userdata of the class library's class holding its own
// copy (a value, not a shared object). Included by the translation units that bind their members.

#include <memory>

#include "client/core/text/tick_date_time.h"
#include "client/core/text/tick_time_span.h"
#include "luabind/stack.h"

namespace luabind {

template <>
struct Stack<hx::TickDateTime> {
  static void Push(lua_State* L, const hx::TickDateTime& value) {
    ObjectStack<hx::TickDateTime>::Push(L, std::make_shared<hx::TickDateTime>(value));
  }
  // Nil and a missing argument are refused first, because a value type has no null form.
  static bool Is(lua_State* L, int idx, bool strict) {
    return !lua_isnoneornil(L, idx) && ObjectStack<hx::TickDateTime>::Is(L, idx, strict);
  }
  // For required arguments: a null pointer becomes a type error that names the argument and the
  // script type.
  static hx::TickDateTime Check(lua_State* L, int idx, int argNo) {
    const hx::TickDateTime* value = ObjectStack<hx::TickDateTime>::ToPointer(L, idx);
    if (value == nullptr) ThrowTypeError(L, idx, argNo, "Std.DateTime");
    return *value;
  }
  // Does not raise a type error: a mismatch gives a default-constructed value.
  static hx::TickDateTime Get(lua_State* L, int idx) {
    const hx::TickDateTime* value = ObjectStack<hx::TickDateTime>::ToPointer(L, idx);
    return value != nullptr ? *value : hx::TickDateTime();
  }
};

template <>
struct Stack<hx::TickTimeSpan> {
  static void Push(lua_State* L, const hx::TickTimeSpan& value) {
    ObjectStack<hx::TickTimeSpan>::Push(L, std::make_shared<hx::TickTimeSpan>(value));
  }
  // The same nil rule as for date-times.
  static bool Is(lua_State* L, int idx, bool strict) {
    return !lua_isnoneornil(L, idx) && ObjectStack<hx::TickTimeSpan>::Is(L, idx, strict);
  }
  static hx::TickTimeSpan Check(lua_State* L, int idx, int argNo) {
    const hx::TickTimeSpan* value = ObjectStack<hx::TickTimeSpan>::ToPointer(L, idx);
    if (value == nullptr) ThrowTypeError(L, idx, argNo, "Std.TimeSpan");
    return *value;
  }
  // Here too a mismatch reads as a default-constructed value, so use Check where that must be an
  // error.
  static hx::TickTimeSpan Get(lua_State* L, int idx) {
    const hx::TickTimeSpan* value = ObjectStack<hx::TickTimeSpan>::ToPointer(L, idx);
    return value != nullptr ? *value : hx::TickTimeSpan();
  }
};

}  // namespace luabind
