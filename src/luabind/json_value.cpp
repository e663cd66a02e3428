/*
 * Converts between Lua values and JSON by recursion in both directions. When pushing, each call
 * leaves one value that the enclosing table stores at once, so stack use grows with depth and not
 * with the number of items. When reading, a table is walked once to choose between array and
 * object and again to convert it. Both directions count depth from 1 and throw ArgError for a
 * table or container past the limit.
 */
#include "luabind/json_value.h"

#include <lua.hpp>

#include <cmath>
#include <string>

#include "engine/text/bounded_json.h"
#include "luabind/errors.h"

namespace luabind {

namespace {

void Push(lua_State* L, const nlohmann::json& value, int depth) {
  // Parsed JSON is no deeper than this; a value built deeper is refused before the C stack runs out.
  if (value.is_structured() && depth > engine::kMaxJsonDepth) throw ArgError("JSON value nested too deeply");
  // Reserved again at each level, because the enclosing tables and pending keys stay on the stack
  // while the recursion goes down.
  luaL_checkstack(L, 4, "JSON value nested too deeply");
  switch (value.type()) {
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded: lua_pushnil(L); return;
    case nlohmann::json::value_t::boolean: lua_pushboolean(L, value.get<bool>() ? 1 : 0); return;
    // With lua_Number a double, integers beyond 2^53 may be rounded: 9007199254740993 arrives as
    // 9007199254740992.
    case nlohmann::json::value_t::number_integer: lua_pushnumber(L, static_cast<lua_Number>(value.get<int64_t>())); return;
    case nlohmann::json::value_t::number_unsigned: lua_pushnumber(L, static_cast<lua_Number>(value.get<uint64_t>())); return;
    case nlohmann::json::value_t::number_float: lua_pushnumber(L, value.get<double>()); return;
    case nlohmann::json::value_t::string: {
      const auto& s = value.get_ref<const std::string&>();
      // The length is passed along, so text with embedded zero bytes arrives whole.
      lua_pushlstring(L, s.data(), s.size());
      return;
    }
    case nlohmann::json::value_t::binary: lua_pushnil(L); return;
    case nlohmann::json::value_t::array: {
      lua_createtable(L, static_cast<int>(value.size()), 0);
      int i = 1;
      for (const auto& item : value) {
        Push(L, item, depth + 1);
        // Stores the item and pops it, which brings the table back to the top. A null item still
        // uses up its index: [1,null,3] fills only 1 and 3, and reading that table back gives an
        // object.
        lua_rawseti(L, -2, i++);
      }
      return;
    }
    case nlohmann::json::value_t::object: {
      lua_createtable(L, 0, static_cast<int>(value.size()));
      for (const auto& [key, item] : value.items()) {
        lua_pushlstring(L, key.data(), key.size());
        Push(L, item, depth + 1);
        // A null member stores nil, so the key is simply absent from the table.
        lua_rawset(L, -3);
      }
      return;
    }
  }
  lua_pushnil(L);
}

}  // namespace

void PushJson(lua_State* L, const nlohmann::json& value) {
  const int top = lua_gettop(L);
  try {
    Push(L, value, 1);
  } catch (...) {
    lua_settop(L, top);  // no half-built table is left behind
    throw;
  }
}

namespace {

constexpr int kMaxDepth = engine::kMaxJsonDepth;

nlohmann::json ReadNumber(double number) {
  // Integral values within the exactly representable range stay integers ("reqID": 3, not 3.0).
  if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) <= 9007199254740992.0) {
    // The range test also keeps this cast defined: 1e300 is integral but does not fit int64_t, so
    // it stays a double, as do 2.5, infinities and NaN.
    return static_cast<int64_t>(number);
  }
  return number;
}

std::string KeyText(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TSTRING) {
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return std::string(s, len);
  }
  if (lua_type(L, idx) == LUA_TNUMBER) {
    lua_pushvalue(L, idx);  // a copy: tostring on lua_next's own key would break the walk
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
  if (lua_type(L, idx) == LUA_TBOOLEAN) return lua_toboolean(L, idx) ? "true" : "false";
  throw ArgError(std::string("a table key of type ") + TypeNameAt(L, idx) + " has no JSON form");
}

nlohmann::json Read(lua_State* L, int idx, int depth);

nlohmann::json ReadTable(lua_State* L, int table, int depth) {
  if (depth > kMaxDepth) throw ArgError("table nested too deeply for JSON");
  luaL_checkstack(L, 4, "table nested too deeply for JSON");
  // An array exactly when the keys are 1..n: count the keys and check each is a positive integer <= count.
  size_t count = 0;
  bool sequence = true;
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    ++count;
    // The type is tested before the value because lua_tonumber would also accept the string key
    // "1", and such a table must become an object.
    if (lua_type(L, -2) != LUA_TNUMBER) {
      sequence = false;
    } else {
      const double k = lua_tonumber(L, -2);
      sequence = sequence && k >= 1 && std::floor(k) == k;
    }
    // Drops the value but keeps the key, which lua_next needs to find the next entry.
    lua_pop(L, 1);
  }
  // {10, 20} has count 2 and length 2, so it is an array. With keys 1 and 3 the count is 2 but the
  // length is 1 or 3, so it becomes an object with keys "1" and "3". An empty table fails count >
  // 0 and becomes an empty object.
  if (sequence && count > 0 && lua_objlen(L, table) == count) {
    nlohmann::json array = nlohmann::json::array();
    for (size_t i = 1; i <= count; ++i) {
      lua_rawgeti(L, table, static_cast<int>(i));
      array.push_back(Read(L, lua_gettop(L), depth + 1));
      lua_pop(L, 1);
    }
    return array;
  }
  nlohmann::json object = nlohmann::json::object();
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    const int value = lua_gettop(L);
    // The number key 1 and the string key "1" give the same text, so the one lua_next visits later
    // overwrites the other.
    object[KeyText(L, value - 1)] = Read(L, value, depth + 1);
    lua_pop(L, 1);
  }
  return object;
}

nlohmann::json Read(lua_State* L, int idx, int depth) {
  switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL: return nullptr;
    case LUA_TBOOLEAN: return lua_toboolean(L, idx) != 0;
    case LUA_TNUMBER: return ReadNumber(lua_tonumber(L, idx));
    case LUA_TSTRING: {
      size_t len = 0;
      const char* s = lua_tolstring(L, idx, &len);
      return std::string(s, len);
    }
    case LUA_TTABLE: return ReadTable(L, idx, depth);
    default: throw ArgError(std::string("a ") + TypeNameAt(L, idx) + " has no JSON form");
  }
}

}  // namespace

nlohmann::json ReadJson(lua_State* L, int idx) {
  // A relative index would shift as the walk pushes values: with three values on the stack, -1
  // becomes 3. Pseudo-indices, from LUA_REGISTRYINDEX down, do not depend on the top and pass
  // unchanged.
  const int absolute = idx < 0 && idx > LUA_REGISTRYINDEX ? lua_gettop(L) + idx + 1 : idx;
  return Read(L, absolute, 1);
}

}  // namespace luabind
