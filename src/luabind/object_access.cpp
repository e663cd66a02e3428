/*
 * Decides how native objects and enums appear in Lua and reads them back. For a push, ClassForPush
 * and EnumForPush find the registered description, running a lazy opener first if the type has not
 * been opened yet. CastBox and AsOperation walk from an object's class towards its bases,
 * converting the pointer at each step. Enum values travel as small userdata boxes that PushEnum
 * caches and ToEnum unpacks, while the Enum functions at the end answer script access to them.
 */
#include "luabind/object_access.h"

#include <lua.hpp>

#include <cstring>
#include <stdexcept>
#include <string>

#include "luabind/errors.h"
#include "luabind/lua_state.h"

namespace luabind {
namespace {

constexpr uint32_t kEnumBoxMagic = 0x454E554D;  // "ENUM"

struct EnumBox {
  uint32_t magic;
  int64_t value;
  const EnumInfo* info;
};

}  // namespace

// The opener registers on the state's main stack, so it is called there also when the push comes from
// inside a script coroutine.
void RunLazyOpener(lua_State* L, int (*opener)(lua_State*)) {
  LuaState* state = LuaState::From(L);
  lua_pushcfunction(state->L(), opener);
  state->ProtectedCall(0, 0);
}

ClassInfo& ClassForPush(lua_State* L, std::type_index dynamicType, std::type_index staticType, size_t staticSlot,
                        bool& exact) {
  LuaState* state = LuaState::From(L);
  ClassRegistry& classes = state->Classes();
  auto find = [&](std::type_index type) -> ClassInfo* {
    ClassInfo* cls = classes.Find(type);
    // A class can be known without having a Lua table yet; a negative tableRef counts as not found
    // and leads to the opener.
    if (cls != nullptr && cls->tableRef >= 0) return cls;
    if (auto* opener = classes.LazyOpener(type)) {
      RunLazyOpener(L, opener);
      // Looked up again because the opener may have registered the class only now.
      cls = classes.Find(type);
      if (cls != nullptr && cls->tableRef >= 0) return cls;
    }
    return nullptr;
  };
  // Tells the caller whether the dynamic type itself was found. If a derived class is unknown but
  // its static base is registered, the base is returned with exact false; the opaque fallback also
  // leaves it false.
  exact = true;
  if (ClassInfo* cls = find(dynamicType)) return *cls;
  exact = false;
  if (ClassInfo* cls = find(staticType)) return *cls;
  return OpaqueClass(L, staticSlot, staticType);
}

EnumInfo* EnumForPush(lua_State* L, std::type_index type) {
  ClassRegistry& classes = LuaState::From(L)->Classes();
  EnumInfo* info = classes.FindEnum(type);
  // Same scheme as for classes, but with no fallback: the result is null if the enum still has no
  // table after its opener ran.
  if (info != nullptr && info->tableRef >= 0) return info;
  if (auto* opener = classes.LazyOpener(type)) {
    RunLazyOpener(L, opener);
    info = classes.FindEnum(type);
  }
  return info != nullptr && info->tableRef >= 0 ? info : nullptr;
}

void* CastBox(const ObjectBox& box, const ClassInfo* target) {
  if (target == nullptr) return nullptr;
  void* ptr = box.ptr;
  for (const ClassInfo* cls = box.cls; cls != nullptr; cls = cls->base) {
    // Compared before converting, so ptr is always the address for the current cls. A base may lie
    // at another address than the derived object, which is why each level goes through toBase and
    // the walk stops where there is none.
    if (cls == target) return ptr;
    if (cls->base == nullptr || cls->toBase == nullptr) break;
    ptr = cls->toBase(ptr);
  }
  return nullptr;
}

engine::AsyncOperation* AsOperation(const ObjectBox& box) {
  void* ptr = box.ptr;
  for (const ClassInfo* cls = box.cls; cls != nullptr; cls = cls->base) {
    // The nearest class that offers a conversion wins, and it receives the pointer already
    // adjusted to that class.
    if (cls->toOperation != nullptr) return cls->toOperation(ptr);
    if (cls->base == nullptr || cls->toBase == nullptr) break;
    ptr = cls->toBase(ptr);
  }
  return nullptr;
}

void ThrowDestroyed(const ClassInfo& cls) {
  throw std::runtime_error("attempt to access a destroyed " + cls.path + " object");
}

const std::shared_ptr<void>& BoxHolder(lua_State* L, const ObjectBox& box) {
  // The box carries only a slot number; the owning pointer itself is kept by the translator.
  return LuaState::From(L)->Translator().Holder(box.slot);
}

void PushEnum(lua_State* L, EnumInfo& info, int64_t value) {
  // The cache makes repeated pushes of a value yield the same userdata while it stays cached, so
  // scripts can compare enum values by identity and use them as table keys.
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.cacheRef);
  lua_pushnumber(L, static_cast<lua_Number>(value));
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    auto* box = static_cast<EnumBox*>(lua_newuserdata(L, sizeof(EnumBox)));
    *box = EnumBox{kEnumBoxMagic, value, &info};
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.metaRef);
    lua_setmetatable(L, -2);
    lua_pushnumber(L, static_cast<lua_Number>(value));
    lua_pushvalue(L, -2);
    // The stack here is cache, box, key, box copy, so -4 is the cache table. The box itself stays
    // on top and the cache is removed below it.
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

bool ToEnum(lua_State* L, int idx, const EnumInfo* info, int64_t& value) {
  if (lua_type(L, idx) == LUA_TNUMBER) {
    const double number = lua_tonumber(L, idx);
    // Plain numbers are accepted for any enum: the fraction is dropped, so 2.9 gives 2, and NaN
    // becomes 0.
    value = number != number ? 0 : static_cast<int64_t>(number);
    return true;
  }
  // The size is checked before the magic is read, so a smaller userdata is never read past its
  // end. A null info accepts a box of any enum.
  if (lua_type(L, idx) != LUA_TUSERDATA || lua_objlen(L, idx) != sizeof(EnumBox)) return false;
  auto* box = static_cast<EnumBox*>(lua_touserdata(L, idx));
  if (box->magic != kEnumBoxMagic || (info != nullptr && box->info != info)) return false;
  value = box->value;
  return true;
}

// The enum value's script view: value, ToInt(), tostring gives its name.
int EnumIndex(lua_State* L) {
  auto* box = static_cast<EnumBox*>(lua_touserdata(L, 1));
  const char* key = lua_tostring(L, 2);
  if (box == nullptr || key == nullptr) return 0;
  if (std::strcmp(key, "value") == 0) {
    lua_pushnumber(L, static_cast<lua_Number>(box->value));
    return 1;
  }
  if (std::strcmp(key, "ToInt") == 0) {
    // Returns the function held as the closure's first upvalue, so v:ToInt() then calls it with v
    // as its argument.
    lua_pushvalue(L, lua_upvalueindex(1));
    return 1;
  }
  return 0;
}

int EnumToInt(lua_State* L) {
  auto* box = static_cast<EnumBox*>(lua_touserdata(L, 1));
  if (box == nullptr) return 0;
  lua_pushnumber(L, static_cast<lua_Number>(box->value));
  return 1;
}

int EnumToString(lua_State* L) {
  auto* box = static_cast<EnumBox*>(lua_touserdata(L, 1));
  // A value without a registered name is shown as its number.
  auto it = box->info->names.find(box->value);
  if (it != box->info->names.end()) lua_pushlstring(L, it->second.data(), it->second.size());
  else lua_pushnumber(L, static_cast<lua_Number>(box->value));
  return 1;
}

}  // namespace luabind
