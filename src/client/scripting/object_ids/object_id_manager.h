#pragma once
// The registry between engine objects and the integer ids the scripts address them by. Once per second
// (on the scheduler's one-second list) it sweeps out the ids whose objects are gone and reports them to the
// scripts through DataForLua.objectIDDelList. Main thread only.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "client/core/scheduler/update_component.h"
#include "engine/core/object.h"

class ObjectIDManager final : public UpdateComponent {
 public:
  // Created on first use; registers itself on the scheduler's one-second list for good.
  static ObjectIDManager& Isntance();
  static void ResetStatics();

  // False (nothing stored) for an absent or destroyed object; a negative id throws std::out_of_range.
  bool SetObjectID(const std::shared_ptr<engine::Object>& obj, int32_t id);
  int32_t GetObjectID(const engine::Object* obj) const;

  // Null for -1, for an empty slot and for an object of another type; std::out_of_range for any other id
  // outside the table.
  template <typename T>
  std::shared_ptr<T> GetObject(int32_t id) const {
    return std::dynamic_pointer_cast<T>(Slot(id));
  }

  // The same lookup without taking a reference, for hot paths that use the object only within the call.
  template <typename T>
  T* Peek(int32_t id) const {
    engine::Object* object = SlotPointer(id);
    if constexpr (std::is_final_v<T>) {
      // A final type is the object's own type or nothing: one type comparison instead of a cast's search.
      return object != nullptr && typeid(*object) == typeid(T) ? static_cast<T*>(object) : nullptr;
    } else {
      return dynamic_cast<T*>(object);
    }
  }

  // The sweep; the deltas are ignored.
  void update(float deltaTime, float fixedDeltaTime, float realDeltaTime) override;

  size_t capacity() const { return objList.size(); }
  size_t listedCount() const { return idList.size(); }

  ObjectIDManager();

 private:
  std::shared_ptr<engine::Object> Slot(int32_t id) const;
  engine::Object* SlotPointer(int32_t id) const;

  std::vector<std::shared_ptr<engine::Object>> objList;
  std::vector<int32_t> idList;
  std::vector<bool> listed_;  // ids already in idList: a re-registration does not list an id twice
  std::unordered_map<const engine::Object*, int32_t> objDic;
};
