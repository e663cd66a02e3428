#include "luabind/byte_array.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include <lua.hpp>

namespace luabind {
namespace {

constexpr const char* kMetatable = "luabind.ByteArray";

// A finalized handle is left empty (not destroyed) so that a finalizer elsewhere
// that still reaches it gets a Lua error instead of touching a dead object.
SharedBytes& CheckHandle(lua_State* L, int idx) {
  auto& handle = *static_cast<SharedBytes*>(luaL_checkudata(L, idx, kMetatable));
  if (!handle) luaL_error(L, "byte array used after it was collected");
  return handle;
}

// The 0-based index at `idx` if it is an integral number in [0, size); raises otherwise.
size_t CheckByteIndex(lua_State* L, int idx, size_t size) {
  lua_Number k = luaL_checknumber(L, idx);
  if (!(k >= 0 && k < static_cast<lua_Number>(size)) || k != std::floor(k)) {
    char msg[96];
    std::snprintf(msg, sizeof msg, "byte array index %.14g out of range [0, %zu)", k, size);
    luaL_argerror(L, idx, msg);
  }
  return static_cast<size_t>(k);
}

int PushContents(lua_State* L, const std::vector<uint8_t>& bytes) {
  lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return 1;
}

int Gc(lua_State* L) {
  // An empty shared_ptr holds nothing, so resetting releases everything the destructor would.
  static_cast<SharedBytes*>(luaL_checkudata(L, 1, kMetatable))->reset();
  return 0;
}

int Len(lua_State* L) {
  lua_pushnumber(L, static_cast<lua_Number>(CheckHandle(L, 1)->size()));
  return 1;
}

int ToString(lua_State* L) { return PushContents(L, *CheckHandle(L, 1)); }

// __index: numbers read bytes, strings find methods (the method table is upvalue 1).
int Index(lua_State* L) {
  const SharedBytes& bytes = CheckHandle(L, 1);
  if (lua_type(L, 2) == LUA_TSTRING) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    return 1;
  }
  size_t i = CheckByteIndex(L, 2, bytes->size());
  lua_pushnumber(L, (*bytes)[i]);
  return 1;
}

int NewIndex(lua_State* L) {
  const SharedBytes& bytes = CheckHandle(L, 1);
  size_t i = CheckByteIndex(L, 2, bytes->size());
  lua_Number v = luaL_checknumber(L, 3);
  if (!(v >= 0 && v <= 255) || v != std::floor(v)) luaL_argerror(L, 3, "byte value (integer 0..255) expected");
  (*bytes)[i] = static_cast<uint8_t>(v);
  return 0;
}

int New(lua_State* L) {
  size_t len = 0;
  const char* s = luaL_checklstring(L, 1, &len);
  const auto* p = reinterpret_cast<const uint8_t*>(s);
  try {
    PushByteArray(L, std::make_shared<std::vector<uint8_t>>(p, p + len));
    return 1;
  } catch (const std::exception& e) {  // allocation failure: a Lua error, not a C++ exception through Lua
    lua_pushstring(L, e.what());
  }
  return lua_error(L);
}

// Leaves the metatable on the stack, creating it on first use in this state.
void PushMetatable(lua_State* L) {
  if (luaL_newmetatable(L, kMetatable) == 0) return;
  static const luaL_Reg kMeta[] = {{"__gc", Gc}, {"__len", Len}, {"__tostring", ToString},
                                   {"__newindex", NewIndex}, {nullptr, nullptr}};
  luaL_setfuncs(L, kMeta, 0);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, ToString);
  lua_setfield(L, -2, "ToString");
  lua_pushcclosure(L, Index, 1);
  lua_setfield(L, -2, "__index");
  lua_pushliteral(L, "ByteArray");
  lua_setfield(L, -2, "__name");
}

}  // namespace

void PushByteArray(lua_State* L, SharedBytes bytes) {
  if (!bytes) bytes = std::make_shared<std::vector<uint8_t>>();
  void* block = lua_newuserdata(L, sizeof(SharedBytes));
  std::construct_at(static_cast<SharedBytes*>(block), std::move(bytes));
  PushMetatable(L);
  lua_setmetatable(L, -2);
}

SharedBytes ToByteArray(lua_State* L, int idx) {
  void* block = luaL_testudata(L, idx, kMetatable);
  return block ? *static_cast<SharedBytes*>(block) : nullptr;
}

std::span<const uint8_t> CheckBytesView(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TSTRING) {
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return {reinterpret_cast<const uint8_t*>(s), len};
  }
  if (void* block = luaL_testudata(L, idx, kMetatable)) {
    const SharedBytes& bytes = *static_cast<SharedBytes*>(block);
    // An empty vector may have no storage; a view always points somewhere.
    static constexpr uint8_t kNothing = 0;
    if (bytes) return {bytes->empty() ? &kNothing : bytes->data(), bytes->size()};
  }
  luaL_typerror(L, idx, "string or byte array");
  return {};
}

void OpenByteArray(lua_State* L) {
  PushMetatable(L);
  lua_pop(L, 1);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, New);
  lua_setfield(L, -2, "new");
  lua_setglobal(L, "bytes");
}

}  // namespace luabind
