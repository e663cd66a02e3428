#pragma once
// The one object translator of a state: native objects cross into Lua as full userdata, one userdata per
// object (same object -> same userdata while the script holds it). The translator keeps each pushed object
// alive until the script drops every userdata of it; the collected ones are released step by step so a
// late frame never pays for a whole collection at once. A new object costs its userdata and one slot of the
// translator's weak table; the slot and index entries of released objects are reused, so pushing objects
// in a steady state allocates nothing on the native side.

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

  // Pushes the userdata the object already has in the script; false (nothing pushed) when it has none.
  bool PushExisting(lua_State* L, const void* key);
  // Pushes the userdata of the object (making it on first push). cls must have its class table.
  // key is the object's identity: the engine object, else ptr.
  void Push(lua_State* L, std::shared_ptr<void> holder, void* ptr, const engine::Object* object, ClassInfo& cls);

  // The box at idx, or null when the value is no object userdata. Inline: every member access asks.
  static ObjectBox* ToBox(lua_State* L, int idx) {
    // Two API calls: lua_touserdata is null for what is no userdata, and lua_objlen is 0 for a light one.
    auto* box = static_cast<ObjectBox*>(lua_touserdata(L, idx));
    if (box == nullptr || lua_objlen(L, idx) != sizeof(ObjectBox)) return nullptr;
    return box->magic == kObjectBoxMagic ? box : nullptr;
  }

  // __gc of every object userdata.
  static int CollectUserdata(lua_State* L);

  // Releases up to maxCount objects whose userdata were all collected; returns how many it released.
  size_t StepRelease(size_t maxCount);

  const std::shared_ptr<void>& Holder(int32_t slot) const { return slots_[static_cast<size_t>(slot - 1)].holder; }

  size_t LiveCount() const { return index_.size(); }
  // Slots ever made; released ones are reused first.
  size_t SlotCount() const { return slots_.size(); }
  size_t PendingCount() const { return pending_.size(); }

 private:
  struct Slot {
    std::shared_ptr<void> holder;
    const void* key = nullptr;
    int userdataCount = 0;
  };

  void OnCollected(int32_t slot);

  int weakRef_;  // slot number -> userdata, weak values
  std::vector<Slot> slots_;
  std::vector<int32_t> freeSlots_;
  PointerIndex index_;
  std::vector<int32_t> pending_;
};

}  // namespace luabind
