#pragma once
// The one object translator of a state: native objects cross into Lua as full userdata, one userdata per
// object (same object -> same userdata while the script holds it). The translator keeps each pushed object
// alive until the script drops its userdata. Object userdata carry no finaliser: the translator's weak
// table loses a userdata when the collector takes it, and after each completed collection cycle the
// translator walks its slots step by step, notes the ones whose userdata went and releases them a step at
// a time, so a late frame never pays for a whole collection at once and the collector never calls back
// into native code once per object. A new object costs its userdata and one slot of the weak table; the
// slots and index entries of released objects are reused, so pushing objects in a steady state allocates
// nothing on the native side.

#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <vector>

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

  // What PushExisting found: the userdata was pushed, or the slot the object still has (its userdata was
  // collected and the slot not yet released; PointerIndex::kNone for an object the translator lacks).
  struct Existing {
    bool pushed = false;
    int32_t slot = PointerIndex::kNone;
  };
  // Pushes the userdata the object already has in the script; nothing is pushed when it has none.
  Existing PushExisting(lua_State* L, const void* key);
  // Pushes a new userdata for an object PushExisting did not push, with the slot it gave. cls must have
  // its class table. key is the object's identity: the engine object, else ptr.
  void PushNew(lua_State* L, int32_t slot, std::shared_ptr<void> holder, void* ptr, const engine::Object* object,
               ClassInfo& cls);

  // The box at idx, or null when the value is no object userdata. Inline: every member access asks.
  static ObjectBox* ToBox(lua_State* L, int idx) {
    // Two API calls: lua_touserdata is null for what is no userdata, and lua_objlen is 0 for a light one.
    auto* box = static_cast<ObjectBox*>(lua_touserdata(L, idx));
    if (box == nullptr || lua_objlen(L, idx) != sizeof(ObjectBox)) return nullptr;
    return box->magic == kObjectBoxMagic ? box : nullptr;
  }

  // One step: once a collection cycle has completed, walks up to maxScan slots for userdata the collector
  // took, then releases up to maxRelease of the objects found so; returns how many it released.
  size_t Step(size_t maxScan, size_t maxRelease);
  // Walks every slot at once (after a full collection): every object whose userdata went is pending.
  void ScanAll();
  // Drops every object (the state is closing).
  void ReleaseAll();

  const std::shared_ptr<void>& Holder(int32_t slot) const { return slots_[static_cast<size_t>(slot - 1)].holder; }

  size_t LiveCount() const { return index_.size(); }
  // Slots ever made; released ones are reused first.
  size_t SlotCount() const { return slots_.size(); }
  // Objects found without userdata and not yet released.
  size_t PendingCount() const { return pending_.size(); }

 private:
  struct Slot {
    std::shared_ptr<void> holder;
    const void* key = nullptr;
    bool pending = false;  // a scan found no userdata, and none was made since
  };

  // True (and watching the next cycle) when the collector completed a cycle since the last call.
  bool CycleCompleted();
  void ArmCycleMark();
  // Walks slots from the cursor; returns false when it reached the end.
  bool Scan(size_t maxScan);
  size_t Release(size_t maxCount);

  lua_State* L_;
  int weakRef_;  // slot number -> userdata, weak values; at 0 the cycle mark
  std::vector<Slot> slots_;
  std::vector<int32_t> freeSlots_;
  PointerIndex index_;
  std::vector<int32_t> pending_;
  size_t scanCursor_ = 0;
  bool scanning_ = false;
};

}  // namespace luabind
