/*
 * Maps type names to component factories and field lists, behind one process-wide registry guarded
 * by a mutex. Components made through an entry carry a pointer back to it, which TypeOf uses
 * before falling back to a lookup by name.
 */
#include "engine/core/type_registry.h"

#include "engine/core/component.h"

namespace engine {

const FieldInfo* ComponentType::Field(std::string_view fieldName) const {
  for (const auto& field : fields) {
    if (field.name == fieldName) return &field;
  }
  return nullptr;
}

std::shared_ptr<Component> ComponentType::Create() const {
  if (!create) return nullptr;
  auto component = create();
  // The component keeps this address, so the entry must outlive it; map entries are not moved by
  // later registrations.
  if (component) component->registeredType_ = this;
  return component;
}

void ComponentType::Copy(Component& copy, const Component& source, const ObjectRemap& remap) const {
  // Registered fields go first, so CopyFrom has the last word on a value both set.
  for (const auto& field : fields) field.copy(copy, source, remap);
  copy.CopyFrom(source, remap);
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry* const registry = [] {
    static TypeRegistry instance;
    // Takes the instance as an argument, since calling Instance() here would re-enter its own
    // initialisation.
    RegisterEngineComponentTypes(instance);
    return &instance;
  }();
  return *registry;
}

void TypeRegistry::Register(ComponentType type) {
  std::lock_guard lock(mutex_);
  // Copied first, because the whole entry, its name included, is moved into the map.
  const std::string name = type.name;
  types_.try_emplace(name, std::move(type));
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* TypeRegistry::TypeOf(const Component& component) const {
  if (component.registeredType_ != nullptr) return component.registeredType_;
  return Find(component.TypeName());
}

std::vector<std::string> TypeRegistry::Names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  names.reserve(types_.size());
  for (const auto& [name, type] : types_) names.push_back(name);
  return names;
}

}  // namespace engine
