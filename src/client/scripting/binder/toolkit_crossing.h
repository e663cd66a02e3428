#pragma once
// How an input touch crosses: a table {fingerId = n, position = Vector2, phase = n}, both ways, so a script
// hook can hand the toolkit's camera the touches it makes up.

#include "engine/input/input.h"
#include "luabind/stack.h"

namespace luabind {

template <>
struct Stack<engine::Touch> {
  static void Push(lua_State* L, const engine::Touch& t) {
    lua_createtable(L, 0, 3);
    lua_pushnumber(L, t.fingerId);
    lua_setfield(L, -2, "fingerId");
    Stack<engine::Vector2>::Push(L, t.position);
    lua_setfield(L, -2, "position");
    lua_pushnumber(L, static_cast<lua_Number>(t.phase));
    lua_setfield(L, -2, "phase");
  }
  static bool Is(lua_State* L, int idx, bool) { return lua_istable(L, idx); }
  static engine::Touch Check(lua_State* L, int idx, int argNo) {
    if (!lua_istable(L, idx)) ThrowTypeError(L, idx, argNo, "table");
    return Get(L, idx);
  }
  // Missing or mistyped fields read as a touch's defaults; a phase outside the phases as Canceled.
  static engine::Touch Get(lua_State* L, int idx) {
    engine::Touch t;
    if (!lua_istable(L, idx)) return t;
    const int table = idx < 0 ? lua_gettop(L) + idx + 1 : idx;
    lua_getfield(L, table, "fingerId");
    t.fingerId = Stack<int32_t>::Get(L, -1);
    lua_getfield(L, table, "position");
    t.position = Stack<engine::Vector2>::Get(L, -1);
    lua_getfield(L, table, "phase");
    const int32_t phase = Stack<int32_t>::Get(L, -1);
    t.phase = phase >= 0 && phase <= 4 ? static_cast<engine::TouchPhase>(phase) : engine::TouchPhase::Canceled;
    lua_pop(L, 3);
    return t;
  }
};

}  // namespace luabind
