#include "client/scripting/utility/reflection/reflection_types.h"

#include <lua.hpp>

#include <algorithm>
#include <array>
#include <utility>

#include "luabind/class_registry.h"
#include "luabind/function_handle.h"
#include "luabind/lua_state.h"

namespace hx::reflection {

namespace {

// The types the scripts may reach by name: the class library's date-time, the helper library of general
// helpers (texts, times, validation, digests), the system's enums and the plain value types. A type joins
// the list by its full name here and nowhere else.
constexpr std::array kRegistered = {
    std::string_view("Std.DateTime"),
    std::string_view("TemplatePlugins.Utility.OstavEngineHelperFunc"),
    std::string_view("CS.LOCAL_RES_TYPE"),
    std::string_view("eLANGUAGE_DOMAIN"),
    std::string_view("Net.CONNECTION_STATE"),
    std::string_view("Net.DISCONNECT_ACTION"),
    std::string_view("OstavEngine.RuntimePlatform"),
    std::string_view("OstavEngine.ScreenOrientation"),
    std::string_view("Varlin.Utils.Sdk.Ostav.PlatformType"),
    std::string_view("Varlin.Utils.Sdk.Ostav.PlatformAction"),
    std::string_view("Varlin.Utils.Sdk.Ostav.TalkingAd_CustomeEvent"),
};

constexpr std::array<std::pair<std::string_view, ValueType>, 12> kValueTypes = {{
    {"Std.Boolean", ValueType::Boolean},
    {"Std.Byte", ValueType::Byte},
    {"Std.SByte", ValueType::SByte},
    {"Std.Int16", ValueType::Int16},
    {"Std.UInt16", ValueType::UInt16},
    {"Std.Int32", ValueType::Int32},
    {"Std.UInt32", ValueType::UInt32},
    {"Std.Int64", ValueType::Int64},
    {"Std.UInt64", ValueType::UInt64},
    {"Std.Single", ValueType::Single},
    {"Std.Double", ValueType::Double},
    {"Std.String", ValueType::String},
}};

std::string SimpleName(const std::string& fullName) {
  const size_t dot = fullName.rfind('.');
  return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

// Pushes the table at the dotted path of the global table, or nil.
void PushTableAt(lua_State* L, const std::string& path) {
  luabind::LuaState::From(L)->GetTable(path, false).Push(L);  // nil for an empty handle
}

// A lazily bound type is bound by requiring its preloaded name; false when there is none or it failed.
bool BindLazily(lua_State* L, const std::string& path) {
  lua_getglobal(L, "package");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return false;
  }
  lua_getfield(L, -1, "preload");
  lua_pushlstring(L, path.data(), path.size());
  lua_rawget(L, -2);
  const bool preloaded = lua_isfunction(L, -1);
  lua_pop(L, 3);
  if (!preloaded) return false;
  lua_getglobal(L, "require");
  lua_pushlstring(L, path.data(), path.size());
  const bool bound = lua_pcall(L, 1, 0, 0) == 0;
  if (!bound) lua_pop(L, 1);
  return bound;
}

luabind::ClassInfo* ClassOfTable(lua_State* L, int idx) {
  lua_pushliteral(L, "__class");
  lua_rawget(L, idx);
  auto* cls = lua_islightuserdata(L, -1) ? static_cast<luabind::ClassInfo*>(lua_touserdata(L, -1)) : nullptr;
  lua_pop(L, 1);
  return cls;
}

// An enum table has IntToEnum as its own member; its values sit behind its metatable's __index table.
bool IsEnumTable(lua_State* L, int idx) {
  lua_pushliteral(L, "IntToEnum");
  lua_rawget(L, idx);
  const bool isEnum = lua_iscfunction(L, -1);
  lua_pop(L, 1);
  return isEnum;
}

std::optional<ReflectedType> FindRegistered(lua_State* L, const std::string& fullName) {
  PushTableAt(L, fullName);
  if (lua_isnil(L, -1) && BindLazily(L, fullName)) {
    lua_pop(L, 1);
    PushTableAt(L, fullName);
  }
  std::optional<ReflectedType> found;
  const int table = lua_gettop(L);
  if (lua_istable(L, table)) {
    if (luabind::ClassInfo* cls = ClassOfTable(L, table)) {
      found = ReflectedType{ReflectedType::Kind::Class, fullName, cls->name, cls};
    } else if (IsEnumTable(L, table)) {
      found = ReflectedType{ReflectedType::Kind::Enum, fullName, SimpleName(fullName)};
    }
  }
  lua_pop(L, 1);
  return found;
}

}  // namespace

bool ReflectionTypes::Allows(std::string_view fullName) {
  return std::find(kRegistered.begin(), kRegistered.end(), fullName) != kRegistered.end() ||
         std::any_of(kValueTypes.begin(), kValueTypes.end(),
                     [&](const auto& entry) { return entry.first == fullName; });
}

std::optional<ReflectedType> ReflectionTypes::Find(lua_State* L, const std::string& fullName) {
  if (std::find(kRegistered.begin(), kRegistered.end(), fullName) != kRegistered.end()) {
    if (auto type = FindRegistered(L, fullName)) return type;
  }
  for (const auto& [name, value] : kValueTypes) {
    if (name == fullName) {
      return ReflectedType{ReflectedType::Kind::Value, fullName, SimpleName(fullName), nullptr, value};
    }
  }
  return std::nullopt;
}

void ReflectionTypes::PushTable(lua_State* L, const ReflectedType& type) {
  if (type.cls != nullptr) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, type.cls->tableRef);
    return;
  }
  PushTableAt(L, type.fullName);
}

}  // namespace hx::reflection
