#pragma once
// The component type registry: one entry per component type (name, factory, copyable fields). It serves
// Instantiate, the template loader, GetComponent by type name and the scripts' reflection.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace engine {

class Component;

// Maps objects of a copied tree to their copies; references to anything outside the tree stay as they are.
class ObjectRemap {
 public:
  void Add(const Object* original, std::shared_ptr<Object> copy) { map_[original] = std::move(copy); }
  std::shared_ptr<Object> Map(const std::shared_ptr<Object>& reference) const {
    if (!reference) return nullptr;
    auto it = map_.find(reference.get());
    return it == map_.end() ? reference : it->second;
  }
  template <typename T>
  std::shared_ptr<T> Map(const std::shared_ptr<T>& reference) const {
    return std::dynamic_pointer_cast<T>(Map(std::static_pointer_cast<Object>(reference)));
  }

 private:
  std::unordered_map<const Object*, std::shared_ptr<Object>> map_;
};

// A field that Instantiate copies and templates set: either a value (through JSON) or an object reference.
struct FieldInfo {
  std::string name;
  std::function<nlohmann::json(const Component&)> get;
  std::function<void(Component&, const nlohmann::json&)> set;
  // Object references: read and written as objects so Instantiate can remap them.
  std::function<std::shared_ptr<Object>(const Component&)> getReference;
  std::function<void(Component&, std::shared_ptr<Object>)> setReference;

  bool isReference() const { return static_cast<bool>(getReference); }
};

struct ComponentType {
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;

  const FieldInfo* Field(std::string_view fieldName) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  // Registering a name twice keeps the first entry (types register once, from any translation unit).
  void Register(ComponentType type);
  const ComponentType* Find(std::string_view name) const;
  std::vector<std::string> Names() const;

  template <typename T>
  static ComponentType Describe(std::string name, std::vector<FieldInfo> fields = {}) {
    return ComponentType{std::move(name), [] { return std::make_shared<T>(); }, std::move(fields)};
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, ComponentType, std::less<>> types_;
};

// Field helpers for the common case of a public data member.
template <typename T, typename V>
FieldInfo ValueField(std::string name, V T::*member) {
  return FieldInfo{
      name,
      [member](const Component& c) { return nlohmann::json(static_cast<const T&>(c).*member); },
      [member](Component& c, const nlohmann::json& j) { static_cast<T&>(c).*member = j.get<V>(); },
      nullptr,
      nullptr};
}

template <typename T, typename R>
FieldInfo ReferenceField(std::string name, std::shared_ptr<R> T::*member) {
  return FieldInfo{
      name, nullptr, nullptr,
      [member](const Component& c) -> std::shared_ptr<Object> { return static_cast<const T&>(c).*member; },
      [member](Component& c, std::shared_ptr<Object> o) {
        static_cast<T&>(c).*member = std::dynamic_pointer_cast<R>(std::move(o));
      }};
}

}  // namespace engine
