#pragma once
// The one object translator of a state: native objects cross into Lua as full userdata, one userdata per
// object (same object -> same userdata while the script holds it). The translator keeps each pushed object
// alive until the collector frees its userdata.
//
// Identity: a weak table maps each slot to its userdata. One state at a time keeps an engine object's
// slot in the object itself (no lookup to push it again); other states, and objects that are no engine
// objects, are found through an index from identity to slot.
// Lifetime: object userdata carry no finaliser. The state's allocator tells the translator when the
// collector frees the block of an object userdata, which makes that slot pending; Release then drops the
// pending objects on the main thread, outside the collector. So the collector never calls back into
// native code once per object, and nothing walks the slots to find the dropped ones. Besides the host's
// release step, a bound function's object result releases a few pending objects after it is pushed, so
// a script making objects in a loop frees old ones as it goes and the native heap hands their memory
// straight back to the next ones while it is still in cache.
// A new object costs its userdata and one slot of the weak table; released slots (lowest first) and
// index entries are reused, so pushing objects in a steady state allocates nothing on the native side.

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "luabind/free_slot_set.h"
#include "luabind/pointer_index.h"

namespace engine {
class Object;
}

namespace luabind {

struct ClassInfo;

inline constexpr uint32_t kObjectBoxMagic = 0x4F424A58;  // "OBJX"

// The payload of an object userdata: all a wrapper needs without touching the translator.
struct ObjectBox {
  uint32_t magic;
  int32_t slot;
  void* ptr;                     // the object as a pointer to cls's type
  ClassInfo* cls;
  const engine::Object* object;  // set for engine objects, for the destroyed check
};

class ObjectTranslator {
 public:
  explicit ObjectTranslator(lua_State* L);
  ~ObjectTranslator() { ReleaseAll(); }
  ObjectTranslator(const ObjectTranslator&) = delete;
  ObjectTranslator& operator=(const ObjectTranslator&) = delete;

  // What PushExisting found: the userdata was pushed, or the slot the object still has (its userdata was
  // collected and the slot not yet released; PointerIndex::kNone for an object the translator lacks).
  struct Existing {
    bool pushed = false;
    int32_t slot = PointerIndex::kNone;
  };
  // Pushes the userdata the object already has in the script; nothing is pushed when it has none. key is
  // the object's identity: the engine object (object, whose binding slot is tried first), else its pointer.
  Existing PushExisting(lua_State* L, const void* key, const engine::Object* object);
  // Pushes a new userdata for an object PushExisting did not push, with the slot it gave. cls must have
  // its class table. The object's identity is the engine object, else ptr.
  void PushNew(lua_State* L, int32_t slot, std::shared_ptr<void> holder, void* ptr, const engine::Object* object,
               ClassInfo& cls);

  // The box at idx, or null when the value is no object userdata. Inline: every member access asks.
  static ObjectBox* ToBox(lua_State* L, int idx) {
    // Two API calls: lua_touserdata is null for what is no userdata, and lua_objlen is 0 for a light one.
    auto* box = static_cast<ObjectBox*>(lua_touserdata(L, idx));
    if (box == nullptr || lua_objlen(L, idx) != sizeof(ObjectBox)) return nullptr;
    return box->magic == kObjectBoxMagic ? box : nullptr;
  }

  // Learns where the VM puts an object userdata's payload in its block: block and blockSize are what the
  // allocator gave for a userdata of sizeof(ObjectBox) bytes at payload. Throws when they do not fit.
  void LearnBoxBlock(const void* block, size_t blockSize, const void* payload);
  // The size of an object userdata's block (0 before LearnBoxBlock): the allocator reports frees of blocks
  // of this size to BoxBlockFreed.
  size_t BoxBlockSize() const { return boxBlockSize_; }
  // Called by the allocator, inside the collector, before it frees a block of BoxBlockSize() bytes: when
  // the block is the userdata of a slot, that slot's object becomes pending. Allocates nothing, calls nothing.
  void BoxBlockFreed(const void* block) {
    const auto* box = reinterpret_cast<const ObjectBox*>(static_cast<const char*>(block) + boxHeader_);
    if (box->magic != kObjectBoxMagic || box->slot < 1 || static_cast<size_t>(box->slot) > boxes_.size()) return;
    uintptr_t& entry = boxes_[static_cast<size_t>(box->slot - 1)];
    // Some other block of that size, or a userdata the slot replaced: not this slot's.
    if ((entry & ~kListed) != reinterpret_cast<uintptr_t>(box)) return;
    const bool listed = (entry & kListed) != 0;
    entry = kListed;
    ++pendingCount_;
    if (!listed) pending_.push_back(box->slot);  // capacity kept at the slot count: never reallocates here
  }

  // Releases up to maxCount of the pending objects (main thread); returns how many it released.
  size_t Release(size_t maxCount);
  // The thread on which a bound function's object result may release pending objects (the state's main
  // thread); none before it is set. Elsewhere only the host's release step releases them.
  void SetResultReleaseThread(std::thread::id thread) { resultReleaseThread_ = thread; }
  // After a bound function pushed its object result: releases a few pending objects, when on that thread
  // and not inside a release (an object's destructor may call back into the scripts).
  void ReleaseAfterResult() {
    if (pending_.empty() || releasing_ || std::this_thread::get_id() != resultReleaseThread_) return;
    Release(pending_.size() > kResultBacklog ? 2 : 1);
  }
  // Drops every object (the state is closing); another state may then write engine objects' slots.
  void ReleaseAll();

  const std::shared_ptr<void>& Holder(int32_t slot) const { return slots_[static_cast<size_t>(slot - 1)].holder; }

  size_t LiveCount() const { return liveCount_; }
  // Slots ever made; released ones are reused first.
  size_t SlotCount() const { return slots_.size(); }
  // Objects whose userdata the collector freed, not yet released nor pushed again.
  size_t PendingCount() const { return pendingCount_; }

 private:
  struct Slot {
    std::shared_ptr<void> holder;
    const void* key = nullptr;
    bool claimed = false;  // the engine object keeps this slot itself, not in index_
  };
  // Per slot in boxes_: the address of its live userdata (0 while pending or free), with kListed set while
  // the slot is in pending_. Apart from the slots, so the collector's reports read a small array.
  static constexpr uintptr_t kListed = 1;  // userdata are aligned: the low bit is free
  // One release per result keeps the native heap's frees level with a loop's allocations, so each new
  // object takes the memory the last release gave back, still in cache; past this many pending objects
  // (the collector frees userdata in bursts) a result releases two, so the list drains between steps.
  static constexpr size_t kResultBacklog = 64;

  int32_t Find(const void* key, const engine::Object* object) const;
  int32_t TakeSlot();
  void Unlink(Slot& entry);

  int weakRef_;  // slot number -> userdata, weak values
  std::vector<Slot> slots_;
  std::vector<uintptr_t> boxes_;
  FreeSlotSet freeSlots_;
  PointerIndex index_;
  std::vector<int32_t> pending_;
  size_t liveCount_ = 0;
  size_t pendingCount_ = 0;
  size_t boxHeader_ = 0;
  size_t boxBlockSize_ = 0;
  bool writesObjectSlots_ = false;  // this translator keeps engine objects' slots in the objects
  bool releasing_ = false;
  std::thread::id resultReleaseThread_;
};

}  // namespace luabind
