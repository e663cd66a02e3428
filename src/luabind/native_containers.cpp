/*
 * Implements the part of the container handles that doesn't depend on the element type.
 * PushContainer wraps a shared_ptr in a userdata box and attaches a metatable built once per
 * ContainerType and Lua state. ToContainer goes back from a stack value to the holder, after
 * checking size, magic and type. The typed operations come in as C functions, which ContainerIndex
 * and the metatable entries call.
 */
#include "luabind/native_containers.h"

#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

namespace luabind {
namespace {

constexpr uint32_t kContainerMagic = 0x434E5452;  // "CNTR"

struct ContainerBox {
  uint32_t magic;
  const ContainerType* type;
  std::shared_ptr<void> holder;
};

ContainerBox* ToBox(lua_State* L, int idx) {
  auto* box = static_cast<ContainerBox*>(lua_touserdata(L, idx));  // null for no userdata
  if (box == nullptr || lua_objlen(L, idx) != sizeof(ContainerBox)) return nullptr;  // 0 for a light one
  return box->magic == kContainerMagic ? box : nullptr;
}

// Lua frees only the raw memory of a userdata, so the destructor is run by hand; otherwise the
// box's share of the container would never be released.
int Collect(lua_State* L) {
  if (ContainerBox* box = ToBox(L, 1)) {
    box->magic = 0;
    box->~ContainerBox();
  }
  return 0;
}

int DescribeContainer(lua_State* L) {
  ContainerBox* box = ToBox(L, 1);
  if (box == nullptr) return 0;
  lua_pushfstring(L, "%s: %p", box->type->kind, box->holder.get());
  return 1;
}

int ContainerIndex(lua_State* L) {
  // Testing the type first keeps number keys away from lua_tostring, which would turn them into
  // strings in place.
  if (lua_type(L, 2) == LUA_TSTRING) {
    if (std::strcmp(lua_tostring(L, 2), "Count") == 0) {
      auto count = reinterpret_cast<lua_CFunction>(lua_touserdata(L, lua_upvalueindex(4)));
      lua_settop(L, 1);
      // A plain C call, so the callee runs with this closure's upvalues and finds "get_Item" in
      // slot 1, where SetMethod puts a method's name.
      return count(L);
    }
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
  }
  auto element = reinterpret_cast<lua_CFunction>(lua_touserdata(L, lua_upvalueindex(3)));
  lua_settop(L, 2);
  return element(L);
}

void PushContainerMetatable(lua_State* L, const ContainerType& type) {
  // The descriptor's address is the registry key, so each ContainerType must be a single object
  // that outlives the state.
  lua_pushlightuserdata(L, const_cast<ContainerType*>(&type));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_newtable(L);
  type.fillMetatable(L);
  lua_pushcfunction(L, Collect);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, DescribeContainer);
  lua_setfield(L, -2, "__tostring");
  lua_pushlightuserdata(L, const_cast<ContainerType*>(&type));
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void PushContainer(lua_State* L, std::shared_ptr<void> holder, const ContainerType& type) {
  void* memory = lua_newuserdata(L, sizeof(ContainerBox));
  // The box is constructed before the metatable is attached, so __gc can't run on raw memory.
  new (memory) ContainerBox{kContainerMagic, &type, std::move(holder)};
  PushContainerMetatable(L, type);
  lua_setmetatable(L, -2);
}

const std::shared_ptr<void>* ToContainer(lua_State* L, int idx, const ContainerType& type) {
  ContainerBox* box = ToBox(L, idx);
  return box != nullptr && box->type == &type ? &box->holder : nullptr;
}

size_t CheckIndex(lua_State* L, int idx, int argNo, size_t count, bool allowEnd) {
  if (lua_type(L, idx) != LUA_TNUMBER) ThrowTypeError(L, idx, argNo, "number");
  const double index = lua_tonumber(L, idx);
  const double limit = static_cast<double>(count) + (allowEnd ? 1 : 0);
  // Written as a negated range test so that NaN, for which both comparisons are false, is rejected
  // too. With count 3, index 3 passes only when allowEnd is set, and 1.5 fails the floor test.
  if (!(index >= 0 && index < limit) || std::floor(index) != index) {
    lua_pushnumber(L, index);
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    throw std::out_of_range("index " + text + " is out of range (Count " + std::to_string(count) + ")");
  }
  return static_cast<size_t>(index);
}

void SetMethod(lua_State* L, const char* name, lua_CFunction fn) {
  lua_pushstring(L, name);
  lua_pushcclosure(L, fn, 1);
  lua_setfield(L, -2, name);
}

void PushContainerIndex(lua_State* L, lua_CFunction element, lua_CFunction count) {
  lua_pushliteral(L, "get_Item");
  // Moves the name below the members table, giving the upvalue order ContainerIndex relies on:
  // name, members, element, count.
  lua_insert(L, -2);
  lua_pushlightuserdata(L, reinterpret_cast<void*>(element));
  lua_pushlightuserdata(L, reinterpret_cast<void*>(count));
  lua_pushcclosure(L, ContainerIndex, 4);
}

void FinishContainerMetatable(lua_State* L, lua_CFunction element, lua_CFunction setElement, lua_CFunction count,
                              lua_CFunction equal) {
  PushContainerIndex(L, element, count);
  lua_setfield(L, -2, "__index");
  lua_pushliteral(L, "set_Item");
  lua_pushcclosure(L, setElement, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, count);
  lua_setfield(L, -2, "__len");
  lua_pushcfunction(L, equal);
  lua_setfield(L, -2, "__eq");
}

void ThrowContainerError(const char* text) { throw std::runtime_error(text); }

}  // namespace luabind
