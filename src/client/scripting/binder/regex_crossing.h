#pragma once
// How a regular-expression match crosses: a table {Success, Index, Length, Value, Groups}, Groups a 1-based
// list of the group texts (group 0, the whole match, first). A match is a value; scripts only read it.

#include "engine/text/regex.h"
#include "luabind/stack.h"

namespace luabind {

template <>
struct Stack<engine::RegexMatch> {
  static void Push(lua_State* L, const engine::RegexMatch& m) {
    lua_createtable(L, 0, 5);
    lua_pushboolean(L, m.success ? 1 : 0);
    lua_setfield(L, -2, "Success");
    lua_pushnumber(L, m.index);
    lua_setfield(L, -2, "Index");
    lua_pushnumber(L, m.length);
    lua_setfield(L, -2, "Length");
    lua_pushlstring(L, m.value.data(), m.value.size());
    lua_setfield(L, -2, "Value");
    lua_createtable(L, static_cast<int>(m.groups.size()), 0);
    for (size_t i = 0; i < m.groups.size(); ++i) {
      lua_pushlstring(L, m.groups[i].data(), m.groups[i].size());
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    lua_setfield(L, -2, "Groups");
  }
};

template <>
struct Stack<std::vector<engine::RegexMatch>> {
  static void Push(lua_State* L, const std::vector<engine::RegexMatch>& matches) {
    lua_createtable(L, static_cast<int>(matches.size()), 0);
    for (size_t i = 0; i < matches.size(); ++i) {
      Stack<engine::RegexMatch>::Push(L, matches[i]);
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
  }
};

}  // namespace luabind
