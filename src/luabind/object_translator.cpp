#include "luabind/object_translator.h"

#include <lua.hpp>

#include <algorithm>

#include "luabind/class_registry.h"

namespace luabind {

ObjectTranslator::ObjectTranslator(lua_State* L) : L_(L) {
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  weakRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
  ArmCycleMark();
}

ObjectTranslator::Existing ObjectTranslator::PushExisting(lua_State* L, const void* key) {
  const int32_t found = index_.Find(key);
  if (found == PointerIndex::kNone) return {};
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakRef_);
  lua_rawgeti(L, -1, found);
  lua_remove(L, -2);
  if (lua_isuserdata(L, -1)) return {true, found};
  lua_pop(L, 1);  // collected, not yet released: PushNew makes a new userdata for the same slot
  return {false, found};
}

void ObjectTranslator::PushNew(lua_State* L, int32_t slot, std::shared_ptr<void> holder, void* ptr,
                               const engine::Object* object, ClassInfo& cls) {
  if (slot == PointerIndex::kNone) {
    if (!freeSlots_.empty()) {
      slot = freeSlots_.back();
      freeSlots_.pop_back();
    } else {
      slot = static_cast<int32_t>(slots_.size()) + 1;  // Lua array slots start at 1
      slots_.emplace_back();
    }
    Slot& entry = slots_[static_cast<size_t>(slot - 1)];
    entry.holder = std::move(holder);
    entry.key = object != nullptr ? static_cast<const void*>(object) : ptr;
    index_.Insert(entry.key, slot);
  } else {
    // Found without userdata by a scan and not yet released: the new userdata keeps it.
    slots_[static_cast<size_t>(slot - 1)].pending = false;
  }
  auto* box = static_cast<ObjectBox*>(lua_newuserdata(L, sizeof(ObjectBox)));
  *box = ObjectBox{kObjectBoxMagic, slot, ptr, &cls, object};
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.tableRef);
  lua_setmetatable(L, -2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakRef_);
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, slot);
  lua_pop(L, 1);
}

void ObjectTranslator::ArmCycleMark() {
  // A table only the weak table holds: the collector clears it in the first cycle that completes.
  lua_rawgeti(L_, LUA_REGISTRYINDEX, weakRef_);
  lua_newtable(L_);
  lua_rawseti(L_, -2, 0);
  lua_pop(L_, 1);
}

bool ObjectTranslator::CycleCompleted() {
  lua_rawgeti(L_, LUA_REGISTRYINDEX, weakRef_);
  lua_rawgeti(L_, -1, 0);
  const bool cleared = lua_isnil(L_, -1);
  lua_pop(L_, 2);
  if (cleared) ArmCycleMark();
  return cleared;
}

bool ObjectTranslator::Scan(size_t maxScan) {
  lua_rawgeti(L_, LUA_REGISTRYINDEX, weakRef_);
  const int weak = lua_gettop(L_);
  const size_t end = std::min(slots_.size(), scanCursor_ + maxScan);
  for (; scanCursor_ < end; ++scanCursor_) {
    Slot& entry = slots_[scanCursor_];
    if (!entry.holder || entry.pending) continue;
    lua_rawgeti(L_, weak, static_cast<int>(scanCursor_) + 1);
    if (lua_isnil(L_, -1)) {
      entry.pending = true;
      pending_.push_back(static_cast<int32_t>(scanCursor_) + 1);
    }
    lua_pop(L_, 1);
  }
  lua_pop(L_, 1);
  return scanCursor_ < slots_.size();
}

size_t ObjectTranslator::Release(size_t maxCount) {
  // The objects and their index entries lie anywhere in memory: ask for those a few releases ahead.
  constexpr size_t kAhead = 8;
  size_t released = 0;
  while (released < maxCount && !pending_.empty()) {
    if (pending_.size() > kAhead) {
      const Slot& ahead = slots_[static_cast<size_t>(pending_[pending_.size() - 1 - kAhead] - 1)];
      index_.Prefetch(ahead.key);
      __builtin_prefetch(ahead.key);
    }
    const int32_t slot = pending_.back();
    pending_.pop_back();
    Slot& entry = slots_[static_cast<size_t>(slot - 1)];
    // Pushed again since the scan found it (or listed twice, by scans of two cycles): kept.
    if (!entry.pending) continue;
    entry.pending = false;
    index_.Erase(entry.key);
    entry.key = nullptr;
    // Last: the object's destructor may push other objects, which may take this slot only once it is free.
    std::shared_ptr<void> holder = std::move(entry.holder);
    freeSlots_.push_back(slot);
    holder.reset();
    ++released;
  }
  return released;
}

size_t ObjectTranslator::Step(size_t maxScan, size_t maxRelease) {
  if (!scanning_ && CycleCompleted()) {
    scanning_ = true;
    scanCursor_ = 0;
  }
  if (scanning_) scanning_ = Scan(maxScan);
  return Release(maxRelease);
}

void ObjectTranslator::ScanAll() {
  scanCursor_ = 0;
  scanning_ = Scan(slots_.size());
}

void ObjectTranslator::ReleaseAll() {
  index_ = PointerIndex();
  pending_.clear();
  freeSlots_.clear();
  std::vector<Slot> slots = std::move(slots_);
  slots_.clear();
  slots.clear();
}

}  // namespace luabind
