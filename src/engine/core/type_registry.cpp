#include "engine/core/type_registry.h"

namespace engine {

const FieldInfo* ComponentType::Field(std::string_view fieldName) const {
  for (const auto& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Register(ComponentType type) {
  std::lock_guard lock(mutex_);
  const std::string name = type.name;
  types_.try_emplace(name, std::move(type));
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = types_.find(name);
  // Entries are never removed, so the pointer stays valid after the lock is released.
  return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  names.reserve(types_.size());
  for (const auto& [name, type] : types_) names.push_back(name);
  return names;
}

}  // namespace engine
