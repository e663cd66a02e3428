/*
 * Maps engine objects to integer ids and back, and reports the ids whose objects have died.
 * SetObjectID fills the slot, the reverse lookup and the list of ids in use; update sweeps that
 * list, frees dead slots and passes their ids to the scripts through DataForLua. `listed_` mirrors
 * idList, so an id is never listed twice.
 */
#include "client/scripting/object_ids/object_id_manager.h"

#include <string>

#include "client/scripting/records/data_for_lua.h"
#include "client/core/scheduler/update_manager.h"

namespace {
std::shared_ptr<ObjectIDManager> m_isntance;
constexpr size_t kInitialSlots = 4096;
}  // namespace

ObjectIDManager& ObjectIDManager::Isntance() {
  if (!m_isntance) {
    m_isntance = std::make_shared<ObjectIDManager>();
    UpdateManager::Instance().AddUpdateComponent(m_isntance, UPDATE_SPACE::SECOND);
  }
  return *m_isntance;
}

void ObjectIDManager::ResetStatics() { m_isntance.reset(); }

ObjectIDManager::ObjectIDManager() : objList(kInitialSlots), listed_(kInitialSlots, false) { idList.reserve(kInitialSlots); }

bool ObjectIDManager::SetObjectID(const std::shared_ptr<engine::Object>& obj, int32_t id) {
  if (id < 0) throw std::out_of_range("Index was outside the bounds of the array.");
  if (!engine::Alive(obj)) return false;
  const auto index = static_cast<size_t>(id);
  if (index >= objList.size()) {
    // Doubles until the id fits: from 4096 slots, id 10000 gives 16384.
    size_t size = objList.size();
    while (index >= size) size *= 2;
    objList.resize(size);
    listed_.resize(size, false);
  }
  // The slot's previous object no longer owns this id: it must never report it again.
  if (const auto& previous = objList[index]; previous && previous != obj) {
    // An object given id 5 and then 9 is recorded under 9, so reusing slot 5 must leave that entry
    // alone; hence the comparison with `id`.
    auto it = objDic.find(previous.get());
    if (it != objDic.end() && it->second == id) objDic.erase(it);
  }
  objList[index] = obj;
  objDic[obj.get()] = id;
  if (!listed_[index]) {
    listed_[index] = true;
    idList.push_back(id);
  }
  return true;
}

int32_t ObjectIDManager::GetObjectID(const engine::Object* obj) const {
  auto it = objDic.find(obj);
  return it == objDic.end() ? -1 : it->second;
}

std::shared_ptr<engine::Object> ObjectIDManager::Slot(int32_t id) const {
  return SlotPointer(id) != nullptr ? objList[static_cast<size_t>(id)] : nullptr;
}

engine::Object* ObjectIDManager::SlotPointer(int32_t id) const {
  // -1 is what GetObjectID returns for an unknown object, so it yields null, while other ids
  // outside the slots throw.
  if (id == -1) return nullptr;
  if (id < 0 || static_cast<size_t>(id) >= objList.size()) {
    throw std::out_of_range("Index was outside the bounds of the array.");
  }
  return objList[static_cast<size_t>(id)].get();
}

void ObjectIDManager::update(float, float, float) {
  bool freed = false;
  size_t i = 0;
  while (i < idList.size()) {
    const int32_t id = idList[i];
    auto& slot = objList[static_cast<size_t>(id)];
    if (engine::Alive(slot)) {
      ++i;
      continue;
    }
    if (slot) {
      // The entry is erased while the slot still holds the object, as its address is the key.
      auto it = objDic.find(slot.get());
      if (it != objDic.end() && it->second == id) objDic.erase(it);
      slot.reset();
    }
    DataForLua::objectIDDelList->push_back(id);
    listed_[static_cast<size_t>(id)] = false;
    // `i` stays put, because the erase moves the next id into this position.
    idList.erase(idList.begin() + static_cast<std::ptrdiff_t>(i));
    freed = true;
  }
  DataForLua::checkNullObject = freed ? 1 : 0;
}
