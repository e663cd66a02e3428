/*
 * Carries a shared native holder inside a Lua userdata. Pushing builds the box in memory that Lua
 * owns and attaches a metatable kept in the registry; its __gc runs the destructor, which gives up
 * the box's share of the holder. Reading checks type, size and magic before it reaches for the
 * holder.
 */
#include "luabind/delegate_box.h"

#include <lua.hpp>

#include <new>

namespace luabind {
namespace {

constexpr uint32_t kDelegateMagic = 0x444C4754;  // "DLGT"
// Its address is the registry key, so it cannot clash with string keys; the value is not used.
char gDelegateMetaKey;

struct DelegateBox {
  uint32_t magic;
  std::shared_ptr<DelegateHolderBase> holder;
};

int CollectDelegate(lua_State* L) {
  if (DelegateHolderBase* unused = ToDelegate(L, 1); unused != nullptr) {
    auto* box = static_cast<DelegateBox*>(lua_touserdata(L, 1));
    box->magic = 0;
    box->~DelegateBox();
  }
  return 0;
}

void PushMeta(lua_State* L) {
  lua_pushlightuserdata(L, &gDelegateMetaKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushcfunction(L, CollectDelegate);
  lua_setfield(L, -2, "__gc");
  lua_pushliteral(L, "delegate");
  lua_setfield(L, -2, "__name");
  lua_pushlightuserdata(L, &gDelegateMetaKey);
  // lua_rawset pops key and value, so a copy is stored and the metatable itself stays on top for
  // the caller.
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void PushDelegate(lua_State* L, std::shared_ptr<DelegateHolderBase> holder) {
  void* memory = lua_newuserdata(L, sizeof(DelegateBox));
  // The box is constructed before the metatable goes on, so __gc cannot run on raw memory.
  new (memory) DelegateBox{kDelegateMagic, std::move(holder)};
  PushMeta(L);
  lua_setmetatable(L, -2);
}

DelegateHolderBase* ToDelegate(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_objlen(L, idx) != sizeof(DelegateBox)) return nullptr;
  auto* box = static_cast<DelegateBox*>(lua_touserdata(L, idx));
  return box->magic == kDelegateMagic ? box->holder.get() : nullptr;
}

}  // namespace luabind
