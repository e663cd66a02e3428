/*
 * Keeps the base script's value-type tables in the Lua registry and hands them back as metatables.
 * CacheValueMetatables must run once the script has defined those globals; before that,
 * PushValueMetatable finds nothing and returns false.
 */
#include "luabind/value_types.h"

namespace luabind {
namespace {

// Registry keys of the cached metatables, one per value type.
char gMetatableKeys[4];

// The enum value is the array index, so a further value type needs a larger array.
void* KeyOf(ValueType type) { return &gMetatableKeys[static_cast<int>(type)]; }

}  // namespace

void CacheValueMetatables(lua_State* L) {
  const std::pair<ValueType, const char*> types[] = {{ValueType::Vector2, "Vector2"},
                                                     {ValueType::Vector3, "Vector3"},
                                                     {ValueType::Quaternion, "Quaternion"},
                                                     {ValueType::Color, "Color"}};
  for (const auto& [type, name] : types) {
    lua_pushlightuserdata(L, KeyOf(type));
    lua_getglobal(L, name);
    // Storing nil clears the registry entry, so a missing global leaves no earlier table behind.
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
    }
    lua_rawset(L, LUA_REGISTRYINDEX);
  }
}

bool PushValueMetatable(lua_State* L, ValueType type) {
  lua_pushlightuserdata(L, KeyOf(type));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

}  // namespace luabind
