/*
 * Tells what kind of registered table a script holds, from the marks the table carries, and pushes
 * a description of it. Describe first looks for a light userdata under "__class", which leads to a
 * ClassInfo and so to DescribeClass; failing that it tries DescribeEnum, and then pushes nil.
 * Names are gathered in std::set before PushNames turns them into Lua arrays, which is what sorts
 * the lists. The helpers work on the caller's Lua stack, so each must leave it balanced but for
 * the result it pushes.
 */
#include "registry_reflection.h"

#include <lua.hpp>

#include <map>
#include <set>
#include <string>

#include "luabind/class_registry.h"

namespace {

using Names = std::set<std::string>;

// Expects the receiving table on top of the stack and leaves it there; an empty set still gives an
// empty array, not nil.
void PushNames(lua_State* L, const Names& names, const char* field) {
  lua_createtable(L, static_cast<int>(names.size()), 0);
  int i = 0;
  for (const auto& name : names) {
    lua_pushlstring(L, name.data(), name.size());
    lua_rawseti(L, -2, ++i);
  }
  lua_setfield(L, -2, field);
}

// Keys of a registry table of accessors: true for an accessor, false for the marker of a one-way variable.
void ReadAccessors(lua_State* L, int ref, std::map<std::string, bool>& out) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    // The key's type is tested first because lua_tostring changes a number key in place, which
    // would make the following lua_next fail.
    if (lua_type(L, -2) == LUA_TSTRING) out[lua_tostring(L, -2)] = lua_islightuserdata(L, -1) != 0;
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

// The table index must be absolute, as the loop pushes keys and values above it.
void DescribeClass(lua_State* L, int table, const luabind::ClassInfo& cls) {
  Names functions, constants, rw, ro, wo;
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING) {
      const std::string key = lua_tostring(L, -2);
      // These are the class table's own metamethods, not functions a script would call by name.
      const bool meta = key == "__index" || key == "__newindex" || key == "__gc";
      if (lua_isfunction(L, -1) && !meta) functions.insert(key);
      else if (lua_type(L, -1) == LUA_TNUMBER) constants.insert(key);
    }
    lua_pop(L, 1);
  }
  std::map<std::string, bool> getters, setters;
  // Instance and static accessors share one map, so the description does not tell them apart; for
  // a name found in both, the static entry read last wins.
  ReadAccessors(L, cls.gettersRef, getters);
  ReadAccessors(L, cls.staticGettersRef, getters);
  ReadAccessors(L, cls.settersRef, setters);
  ReadAccessors(L, cls.staticSettersRef, setters);
  // Only names in the getter tables are visited, so a write-only variable is found through its
  // false marker there: getter false and setter true gives writeOnly, getter true and setter false
  // gives readOnly.
  for (const auto& [name, readable] : getters) {
    const auto setter = setters.find(name);
    const bool writable = setter != setters.end() && setter->second;
    if (readable && writable) rw.insert(name);
    else if (readable) ro.insert(name);
    else if (writable) wo.insert(name);
  }
  lua_createtable(L, 0, 8);
  lua_pushstring(L, cls.type ? "class" : "static");
  lua_setfield(L, -2, "shape");
  if (cls.base != nullptr) {
    lua_pushstring(L, cls.base->path.c_str());
    lua_setfield(L, -2, "base");
  }
  PushNames(L, functions, "functions");
  PushNames(L, rw, "readWrite");
  PushNames(L, ro, "readOnly");
  PushNames(L, wo, "writeOnly");
  PushNames(L, constants, "constants");
}

// An enumeration: its own IntToEnum and its values behind __index.
bool DescribeEnum(lua_State* L, int table) {
  lua_pushliteral(L, "IntToEnum");
  // A raw read, so an IntToEnum reached only through a metatable does not count.
  lua_rawget(L, table);
  const bool own = lua_iscfunction(L, -1);
  lua_pop(L, 1);
  // lua_getmetatable pushes nothing when there is no metatable, so this return needs no pop.
  if (!own || !lua_getmetatable(L, table)) return false;
  lua_getfield(L, -1, "__index");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 2);
    return false;
  }
  Names values;
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING) values.insert(lua_tostring(L, -2));
    lua_pop(L, 1);
  }
  lua_pop(L, 2);
  lua_createtable(L, 0, 3);
  lua_pushliteral(L, "enum");
  lua_setfield(L, -2, "shape");
  PushNames(L, {"IntToEnum"}, "functions");
  PushNames(L, values, "values");
  return true;
}

int Describe(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_pushliteral(L, "__class");
  lua_rawget(L, 1);
  if (lua_islightuserdata(L, -1)) {
    const auto* cls = static_cast<const luabind::ClassInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    DescribeClass(L, 1, *cls);
    return 1;
  }
  lua_pop(L, 1);
  if (DescribeEnum(L, 1)) return 1;
  lua_pushnil(L);
  return 1;
}

}  // namespace

void InstallRegistryReflection(lua_State* L) {
  lua_pushcfunction(L, Describe);
  lua_setfield(L, -2, "describe");
}
