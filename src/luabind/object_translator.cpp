#include "luabind/object_translator.h"

#include <lua.hpp>

#include <new>

#include "luabind/class_registry.h"
#include "luabind/lua_state.h"

namespace luabind {

ObjectTranslator::ObjectTranslator(lua_State* L) {
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  weakRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

bool ObjectTranslator::PushExisting(lua_State* L, const void* key) {
  const int32_t found = index_.Find(key);
  if (found == PointerIndex::kNone) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakRef_);
  lua_rawgeti(L, -1, found);
  lua_remove(L, -2);
  if (lua_isuserdata(L, -1)) return true;
  lua_pop(L, 1);  // collected, not yet released: Push makes a new userdata for the same slot
  return false;
}

void ObjectTranslator::Push(lua_State* L, std::shared_ptr<void> holder, void* ptr, const engine::Object* object,
                            ClassInfo& cls) {
  const void* key = object != nullptr ? static_cast<const void*>(object) : ptr;
  int32_t slot = index_.Find(key);
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakRef_);
  if (slot != PointerIndex::kNone) {
    lua_rawgeti(L, -1, slot);
    if (lua_isuserdata(L, -1)) {
      lua_remove(L, -2);
      return;
    }
    lua_pop(L, 1);
  } else {
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = static_cast<int32_t>(slots_.size()) + 1;  // Lua array slots start at 1
      slots_.emplace_back();
    }
    Slot& entry = slots_[static_cast<size_t>(slot - 1)];
    entry.holder = std::move(holder);
    entry.key = key;
    entry.userdataCount = 0;
    index_.Insert(key, slot);
  }
  auto* box = static_cast<ObjectBox*>(lua_newuserdata(L, sizeof(ObjectBox)));
  *box = ObjectBox{kObjectBoxMagic, slot, ptr, &cls, object};
  ++slots_[static_cast<size_t>(slot - 1)].userdataCount;
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.tableRef);
  lua_setmetatable(L, -2);
  lua_pushvalue(L, -1);
  lua_rawseti(L, -3, slot);
  lua_remove(L, -2);
}

int ObjectTranslator::CollectUserdata(lua_State* L) {
  ObjectBox* box = ToBox(L, 1);
  LuaState* state = LuaState::From(L);
  if (box != nullptr && state != nullptr) {
    state->Translator().OnCollected(box->slot);
    box->magic = 0;
  }
  return 0;
}

void ObjectTranslator::OnCollected(int32_t slot) {
  if (slot < 1 || static_cast<size_t>(slot) > slots_.size()) return;
  Slot& entry = slots_[static_cast<size_t>(slot - 1)];
  if (--entry.userdataCount == 0) pending_.push_back(slot);
}

size_t ObjectTranslator::StepRelease(size_t maxCount) {
  size_t released = 0;
  while (released < maxCount && !pending_.empty()) {
    int32_t slot = pending_.back();
    pending_.pop_back();
    Slot& entry = slots_[static_cast<size_t>(slot - 1)];
    if (entry.userdataCount != 0 || !entry.holder) continue;  // pushed again meanwhile
    index_.Erase(entry.key);
    entry.holder.reset();
    entry.key = nullptr;
    freeSlots_.push_back(slot);
    ++released;
  }
  return released;
}

}  // namespace luabind
