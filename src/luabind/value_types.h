#pragma once
// Engine vectors, quaternions and colours cross as Lua tables: pushed with the base script's metatables
// (Vector2, Vector3, Quaternion, Color, so the script's operators and methods work on them), read from any
// table whose component fields are numbers. They are values: a change on one side is not seen on the other.

#include <lua.hpp>

#include <array>
#include <utility>

#include "engine/core/math.h"
#include "luabind/errors.h"

namespace luabind {

enum class ValueType : int { Vector2, Vector3, Quaternion, Color };

// Keeps the base script's value-type tables as the metatables of pushed values (LuaState::Start calls it).
void CacheValueMetatables(lua_State* L);
// Pushes the metatable of a value type; false (nothing pushed) when the base script did not define it.
bool PushValueMetatable(lua_State* L, ValueType type);

template <typename V>
struct ValueFields;

template <>
struct ValueFields<engine::Vector2> {
  static constexpr ValueType kType = ValueType::Vector2;
  static constexpr const char* kName = "Vector2";
  static constexpr std::array<std::pair<const char*, float engine::Vector2::*>, 2> kFields{
      {{"x", &engine::Vector2::x}, {"y", &engine::Vector2::y}}};
};
template <>
struct ValueFields<engine::Vector3> {
  static constexpr ValueType kType = ValueType::Vector3;
  static constexpr const char* kName = "Vector3";
  static constexpr std::array<std::pair<const char*, float engine::Vector3::*>, 3> kFields{
      {{"x", &engine::Vector3::x}, {"y", &engine::Vector3::y}, {"z", &engine::Vector3::z}}};
};
template <>
struct ValueFields<engine::Quaternion> {
  static constexpr ValueType kType = ValueType::Quaternion;
  static constexpr const char* kName = "Quaternion";
  static constexpr std::array<std::pair<const char*, float engine::Quaternion::*>, 4> kFields{
      {{"x", &engine::Quaternion::x}, {"y", &engine::Quaternion::y}, {"z", &engine::Quaternion::z},
       {"w", &engine::Quaternion::w}}};
};
template <>
struct ValueFields<engine::Color> {
  static constexpr ValueType kType = ValueType::Color;
  static constexpr const char* kName = "Color";
  static constexpr std::array<std::pair<const char*, float engine::Color::*>, 4> kFields{
      {{"r", &engine::Color::r}, {"g", &engine::Color::g}, {"b", &engine::Color::b}, {"a", &engine::Color::a}}};
};

template <typename V>
struct ValueTableStack {
  using Fields = ValueFields<V>;

  static void Push(lua_State* L, const V& value) {
    lua_createtable(L, 0, static_cast<int>(Fields::kFields.size()));
    for (const auto& [name, member] : Fields::kFields) {
      lua_pushnumber(L, value.*member);
      lua_setfield(L, -2, name);
    }
    if (PushValueMetatable(L, Fields::kType)) lua_setmetatable(L, -2);
  }
  // Reads every field into out; false when the value is no table or a field is no number.
  static bool Read(lua_State* L, int idx, V& out) {
    if (lua_type(L, idx) != LUA_TTABLE) return false;
    if (idx < 0 && idx > LUA_REGISTRYINDEX) idx = lua_gettop(L) + idx + 1;
    bool complete = true;
    for (const auto& [name, member] : Fields::kFields) {
      // Raw reads: no metamethod runs, so reading a value can never raise a script error.
      lua_pushstring(L, name);
      lua_rawget(L, idx);
      if (lua_type(L, -1) == LUA_TNUMBER) out.*member = static_cast<float>(lua_tonumber(L, -1));
      else complete = false;
      lua_pop(L, 1);
    }
    return complete;
  }
  static bool Is(lua_State* L, int idx, bool) {
    V ignored;
    return Read(L, idx, ignored);
  }
  static V Check(lua_State* L, int idx, int argNo) {
    V value;
    if (!Read(L, idx, value)) ThrowTypeError(L, idx, argNo, Fields::kName);
    return value;
  }
  // Lenient: missing fields keep the type's defaults.
  static V Get(lua_State* L, int idx) {
    V value;
    Read(L, idx, value);
    return value;
  }
};

}  // namespace luabind
