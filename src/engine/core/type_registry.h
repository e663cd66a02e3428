#pragma once
// The component type registry: one entry per component type (name, factory, editor-set fields). It is the
// one source of component types for AddComponent by name (the scripts' too), the template loader and
// writer, Instantiate and the scripts' reflection. The engine's own types are in it from the start; the
// toolkit and the system register theirs once (fields are described with the helpers of
// component_fields.h).

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_field.h"
#include "engine/core/component_fields.h"

namespace engine {

class Component;

struct ComponentType {
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;

  const FieldInfo* Field(std::string_view fieldName) const;
  // A new component of this type that remembers it, so copying it needs no lookup by name.
  std::shared_ptr<Component> Create() const;
  // Instantiate: the registered fields from `source`, then what the component copies itself.
  void Copy(Component& copy, const Component& source, const ObjectRemap& remap) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  // Registering a name twice keeps the first entry (types register once, from any translation unit).
  void Register(ComponentType type);
  // Entries are never removed: the pointer stays valid for the life of the process.
  const ComponentType* Find(std::string_view name) const;
  // The entry a component was made from, else the one of its type name; null when it is not registered.
  const ComponentType* TypeOf(const Component& component) const;
  std::vector<std::string> Names() const;

  template <typename T>
  static ComponentType Describe(std::string name, std::vector<FieldInfo> fields = {}) {
    return ComponentType{std::move(name), [] { return std::make_shared<T>(); }, std::move(fields)};
  }

 private:
  TypeRegistry() = default;
  mutable std::mutex mutex_;
  std::map<std::string, ComponentType, std::less<>> types_;
};

// The engine's own component types (cameras, renderers, colliders, particles, animation, audio); the
// registry adds them when it is first used.
void RegisterEngineComponentTypes(TypeRegistry& registry);

}  // namespace engine
