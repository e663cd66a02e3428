/*
 * Gives a class or a named type one descriptive Lua table, kept in a registry cache so that later
 * pushes return the same table and scripts can compare types by identity. OpenTypeOf has to run
 * first, because it creates the cache and the shared metatable that the other functions fetch from
 * the registry. A class entry is filed under both its class table and its path string, a named
 * type under the path alone.
 */
#include "luabind/type_object.h"

#include <lua.hpp>

#include "luabind/class_registry.h"
#include "luabind/lua_state.h"
#include "luabind/object_translator.h"

namespace luabind {
namespace {

// Only the addresses of these variables matter: as light userdata they form registry keys that
// cannot clash with string keys or references.
char gTypeMetaKey;
char gTypeCacheKey;

void PushCache(lua_State* L) {
  lua_pushlightuserdata(L, &gTypeCacheKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// Every class table carries its record under "__class".
ClassInfo* ClassOfTable(lua_State* L, int idx) {
  if (!lua_istable(L, idx)) return nullptr;
  lua_pushliteral(L, "__class");
  // The raw read ignores any __index, so the record must sit in the table itself; a missing field
  // gives null.
  lua_rawget(L, idx);
  auto* cls = static_cast<ClassInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return cls;
}

// A type object carries "__class" as well, so typeof of a type object yields that same object.
int TypeOf(lua_State* L) {
  ClassInfo* cls = nullptr;
  if (ObjectBox* box = ObjectTranslator::ToBox(L, 1)) cls = box->cls;
  else cls = ClassOfTable(L, 1);
  // A string is only looked up, never created: a path whose type object has not been pushed yet
  // gives nil.
  if (cls == nullptr && lua_type(L, 1) == LUA_TSTRING) {
    PushCache(L);
    lua_pushvalue(L, 1);
    lua_rawget(L, -2);
    return 1;
  }
  if (cls == nullptr) {
    lua_pushnil(L);
    return 1;
  }
  PushTypeObject(L, *cls);
  return 1;
}

int TypeToString(lua_State* L) {
  lua_getfield(L, 1, "FullName");
  return 1;
}

// A new type object with its names and metatable on top of the stack.
void PushNewTypeObject(lua_State* L, const std::string& path, const std::string& name) {
  lua_newtable(L);
  lua_pushlstring(L, path.data(), path.size());
  lua_setfield(L, -2, "FullName");
  lua_pushlstring(L, name.data(), name.size());
  lua_setfield(L, -2, "Name");
  lua_pushlightuserdata(L, &gTypeMetaKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_setmetatable(L, -2);
}

}  // namespace

void OpenTypeOf(lua_State* L) {
  lua_pushlightuserdata(L, &gTypeMetaKey);
  lua_newtable(L);
  lua_pushcfunction(L, TypeToString);
  lua_setfield(L, -2, "__tostring");
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_pushlightuserdata(L, &gTypeCacheKey);
  lua_newtable(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
  lua_register(L, "typeof", TypeOf);
}

void PushTypeObject(lua_State* L, ClassInfo& cls) {
  PushCache(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.tableRef);
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    PushNewTypeObject(L, cls.path, cls.name);
    lua_pushlightuserdata(L, &cls);
    lua_setfield(L, -2, "__class");
    // Cached by class table and by path.
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.tableRef);
    lua_pushvalue(L, -2);
    // The stack here is cache, type object, class table, type object, which puts the cache at -4;
    // the path entry below has the same layout.
    lua_rawset(L, -4);
    lua_pushstring(L, cls.path.c_str());
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  // Drops the cache from under the result, so the net effect is one pushed value.
  lua_remove(L, -2);
}

void PushNamedTypeObject(lua_State* L, const std::string& path, const std::string& name) {
  PushCache(L);
  lua_pushlstring(L, path.data(), path.size());
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    PushNewTypeObject(L, path, name);
    lua_pushlstring(L, path.data(), path.size());
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

bool ToTypeObject(lua_State* L, int idx, TypeObject& out) {
  if (!lua_istable(L, idx)) return false;
  // A class table holds the same field and is accepted too, while a type object made from a name
  // alone has none and fails.
  lua_getfield(L, idx, "__class");
  auto* cls = static_cast<ClassInfo*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  if (cls == nullptr) return false;
  out.cls = cls;
  out.path = cls->path;
  return true;
}

}  // namespace luabind
