#pragma once
// How the native host's result maps and platform lists cross into and out of the scripts: a result map
// (shared JSON object) is a table, nil when absent; a table handed in becomes a new result map; a platform
// list is an array table of numbers.

#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "luabind/json_value.h"
#include "luabind/stack.h"

namespace luabind {

template <>
struct Stack<std::shared_ptr<const nlohmann::json>> {
  static void Push(lua_State* L, const std::shared_ptr<const nlohmann::json>& value) {
    Stack<JsonValue>::Push(L, JsonValue{value});
  }
  static bool Is(lua_State* L, int idx, bool) { return lua_isnoneornil(L, idx) || lua_istable(L, idx); }
  static std::shared_ptr<const nlohmann::json> Check(lua_State* L, int idx, int argNo) {
    if (lua_isnoneornil(L, idx)) return nullptr;
    if (!lua_istable(L, idx)) ThrowTypeError(L, idx, argNo, "table");
    return std::make_shared<const nlohmann::json>(ReadJson(L, idx));
  }
  // Script results of a call-back of this type carry no data back.
  static std::shared_ptr<const nlohmann::json> Get(lua_State*, int) { return nullptr; }
};

template <>
struct Stack<std::vector<int32_t>> {
  static void Push(lua_State* L, const std::vector<int32_t>& list) {
    lua_createtable(L, static_cast<int>(list.size()), 0);
    for (size_t i = 0; i < list.size(); ++i) {
      lua_pushnumber(L, list[i]);
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
  }
  static bool Is(lua_State* L, int idx, bool) { return lua_istable(L, idx); }
  static std::vector<int32_t> Check(lua_State* L, int idx, int argNo) {
    if (!lua_istable(L, idx)) ThrowTypeError(L, idx, argNo, "table");
    std::vector<int32_t> list;
    const int table = idx < 0 ? lua_gettop(L) + idx + 1 : idx;
    const size_t n = lua_objlen(L, table);
    for (size_t i = 1; i <= n; ++i) {
      lua_rawgeti(L, table, static_cast<int>(i));
      list.push_back(Stack<int32_t>::Check(L, -1, argNo));
      lua_pop(L, 1);
    }
    return list;
  }
  static std::vector<int32_t> Get(lua_State* L, int idx) { return lua_istable(L, idx) ? Check(L, idx, 0) : std::vector<int32_t>{}; }
};

}  // namespace luabind
