#include "luabind/object_translator.h"

#include <lua.hpp>

#include <atomic>
#include <stdexcept>

#include "engine/core/object.h"
#include "luabind/class_registry.h"

namespace luabind {
namespace {
// The translator that writes engine objects' binding slots. One at a time (the first state made while no
// other writes them), so no two states race for an object's slot; the others keep objects in their index.
std::atomic<const ObjectTranslator*> gSlotWriter{nullptr};
}  // namespace

ObjectTranslator::ObjectTranslator(lua_State* L) {
  const ObjectTranslator* none = nullptr;
  writesObjectSlots_ = gSlotWriter.compare_exchange_strong(none, this);
  lua_newtable(L);
  lua_newtable(L);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  weakRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

void ObjectTranslator::LearnBoxBlock(const void* block, size_t blockSize, const void* payload) {
  const auto* start = static_cast<const char*>(block);
  const auto* at = static_cast<const char*>(payload);
  if (block == nullptr || at < start || at + sizeof(ObjectBox) != start + blockSize) {
    throw std::runtime_error("the Lua VM's userdata layout is not the one the object translator expects");
  }
  boxHeader_ = static_cast<size_t>(at - start);
  boxBlockSize_ = blockSize;
}

int32_t ObjectTranslator::Find(const void* key, const engine::Object* object) const {
  if (object != nullptr) {
    // The slot the object keeps is ours only when our slot holds it: another state may have claimed it.
    const int32_t slot = object->bindingSlot();
    if (slot > 0 && static_cast<size_t>(slot) <= slots_.size() && slots_[static_cast<size_t>(slot - 1)].key == key) {
      return slot;
    }
  }
  return index_.Find(key);
}

ObjectTranslator::Existing ObjectTranslator::PushExisting(lua_State* L, const void* key, const engine::Object* object) {
  const int32_t found = Find(key, object);
  if (found == PointerIndex::kNone) return {};
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakRef_);
  lua_rawgeti(L, -1, found);
  lua_remove(L, -2);
  if (lua_isuserdata(L, -1)) return {true, found};
  lua_pop(L, 1);  // collected, not yet released: PushNew makes a new userdata for the same slot
  return {false, found};
}

int32_t ObjectTranslator::TakeSlot() {
  if (const int32_t slot = freeSlots_.TakeLowest(); slot != FreeSlotSet::kNone) return slot;
  slots_.emplace_back();
  boxes_.push_back(0);
  // The allocator's report of a freed userdata lists its slot without allocating.
  if (pending_.capacity() < slots_.capacity()) pending_.reserve(slots_.capacity());
  return static_cast<int32_t>(slots_.size());  // Lua array slots start at 1
}

void ObjectTranslator::PushNew(lua_State* L, int32_t slot, std::shared_ptr<void> holder, void* ptr,
                               const engine::Object* object, ClassInfo& cls) {
  if (slot == PointerIndex::kNone) {
    slot = TakeSlot();
    Slot& entry = slots_[static_cast<size_t>(slot - 1)];
    entry.holder = std::move(holder);
    entry.key = object != nullptr ? static_cast<const void*>(object) : ptr;
    entry.claimed = writesObjectSlots_ && object != nullptr && object->bindingSlot() == 0;
    if (entry.claimed) object->SetBindingSlot(slot);
    else index_.Insert(entry.key, slot);
    ++liveCount_;
  } else if ((boxes_[static_cast<size_t>(slot - 1)] & ~kListed) == 0) {
    --pendingCount_;  // its userdata was freed and the release has not come yet: the new userdata keeps it
  }
  auto* box = static_cast<ObjectBox*>(lua_newuserdata(L, sizeof(ObjectBox)));
  *box = ObjectBox{kObjectBoxMagic, slot, ptr, &cls, object};
  static_assert(alignof(ObjectBox) > kListed);
  uintptr_t& entry = boxes_[static_cast<size_t>(slot - 1)];
  entry = (entry & kListed) | reinterpret_cast<uintptr_t>(box);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.tableRef);
  lua_setmetatable(L, -2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, weakRef_);
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, slot);
  lua_pop(L, 1);
}

size_t ObjectTranslator::Release(size_t maxCount) {
  // The objects and their index entries lie anywhere in memory: ask for those a few releases ahead.
  constexpr size_t kAhead = 8;
  const bool outer = !releasing_;
  releasing_ = true;
  size_t released = 0;
  while (released < maxCount && !pending_.empty()) {
    if (pending_.size() > kAhead) {
      const Slot& ahead = slots_[static_cast<size_t>(pending_[pending_.size() - 1 - kAhead] - 1)];
      if (!ahead.claimed) index_.Prefetch(ahead.key);
      __builtin_prefetch(ahead.key);
    }
    const int32_t slot = pending_.back();
    pending_.pop_back();
    uintptr_t& box = boxes_[static_cast<size_t>(slot - 1)];
    box &= ~kListed;
    if (box != 0) continue;  // pushed again since its userdata was freed: kept
    Slot& entry = slots_[static_cast<size_t>(slot - 1)];
    --pendingCount_;
    Unlink(entry);
    // Last: the object's destructor may push other objects, which may take this slot only once it is free.
    std::shared_ptr<void> holder = std::move(entry.holder);
    freeSlots_.Add(slot);
    holder.reset();
    ++released;
  }
  if (outer) releasing_ = false;
  return released;
}

void ObjectTranslator::Unlink(Slot& entry) {
  // The object is still held here, so its binding slot may be handed back.
  if (entry.claimed) static_cast<const engine::Object*>(entry.key)->SetBindingSlot(0);
  else index_.Erase(entry.key);
  entry.claimed = false;
  entry.key = nullptr;
  --liveCount_;
}

void ObjectTranslator::ReleaseAll() {
  for (Slot& entry : slots_) {
    if (entry.key != nullptr) Unlink(entry);
  }
  index_ = PointerIndex();
  pending_.clear();
  pendingCount_ = 0;
  liveCount_ = 0;
  freeSlots_.Clear();
  boxes_.clear();
  std::vector<Slot> slots = std::move(slots_);
  slots_.clear();
  slots.clear();
  if (writesObjectSlots_) {
    writesObjectSlots_ = false;
    gSlotWriter.store(nullptr);
  }
}

}  // namespace luabind
