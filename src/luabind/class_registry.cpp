/*
 * Keeps each record behind a unique_ptr, so the raw pointers kept in bySlot_, in base links and by
 * callers stay valid when a map rehashes or a vector grows. Declaring a class files one record
 * under both its type and its slot. Linking to a base succeeds only once that base has a table; a
 * class declared earlier waits and is picked up by a later pass over the map.
 */
#include "luabind/class_registry.h"

#include <atomic>

namespace luabind {

// Relaxed order is enough: callers need distinct numbers, and no other data is published through
// the counter.
size_t NextTypeSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

ClassInfo* ClassRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second.get();
}

ClassInfo& ClassRegistry::Declare(size_t slot, std::type_index type) {
  auto& entry = byType_[type];
  if (!entry) {
    entry = std::make_unique<ClassInfo>();
    entry->type = type;
  }
  // Slots are numbered per process, not per registry, so slot 7 may arrive first: the vector grows
  // to 8 and the gaps stay null, which Find returns for an undeclared class.
  if (bySlot_.size() <= slot) bySlot_.resize(slot + 1, nullptr);
  bySlot_[slot] = entry.get();
  entry->slot = slot;
  return *entry;
}

void ClassRegistry::LinkWaitingSubclasses(std::type_index type) {
  for (auto& [key, other] : byType_) {
    if (other->base == nullptr && other->baseType == type) LinkBase(*other);
  }
}

ClassInfo& ClassRegistry::DeclareStatic(const std::string& path) {
  for (auto& lib : statics_) {
    if (lib->path == path) return *lib;
  }
  statics_.push_back(std::make_unique<ClassInfo>());
  return *statics_.back();
}

void ClassRegistry::LinkBase(ClassInfo& cls) {
  if (!cls.baseType) return;
  ClassInfo* base = Find(*cls.baseType);
  // A base that is declared but still has tableRef -2 counts as absent. cls.base then stays null,
  // which is how LinkWaitingSubclasses recognises a waiting class.
  if (base != nullptr && base->tableRef >= 0) cls.base = base;
}

EnumInfo* ClassRegistry::FindEnum(std::type_index type) const {
  auto it = enums_.find(type);
  return it == enums_.end() ? nullptr : it->second.get();
}

EnumInfo& ClassRegistry::DeclareEnum(std::type_index type) {
  auto& entry = enums_[type];
  if (!entry) entry = std::make_unique<EnumInfo>();
  return *entry;
}

// p is compared and not dereferenced, so it need not point to a ClassInfo. The price is a scan
// over all the records.
const ClassInfo* ClassRegistry::FindClassRecord(const void* p) const {
  for (const auto& [type, cls] : byType_) {
    if (cls.get() == p) return cls.get();
  }
  for (const auto& cls : statics_) {
    if (cls.get() == p) return cls.get();
  }
  return nullptr;
}

const OverloadSet* ClassRegistry::FindOverloadSet(const void* p) const {
  for (const auto& [name, set] : overloads_) {
    if (set.get() == p) return set.get();
  }
  return nullptr;
}

int (*ClassRegistry::LazyOpener(std::type_index type) const)(lua_State*) {
  auto it = lazy_.find(type);
  return it == lazy_.end() ? nullptr : it->second;
}

}  // namespace luabind
