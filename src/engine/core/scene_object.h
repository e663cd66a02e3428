#pragma once
// A node of the scene: name, layer, active flags, parent and ordered children, and its components.
// Made through World::CreateObject (in the scene) or World::CreateTemplate (outside it, no lifecycle).

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class SceneObject final : public Object {
 public:
  // Use World::CreateObject / CreateTemplate; public only for std::make_shared.
  struct Token {
    explicit Token() = default;
  };
  SceneObject(Token, World* world, std::string name, bool inScene);
  ~SceneObject() override;

  const char* TypeName() const override { return "GameObject"; }
  World* world() const { return world_; }
  bool inScene() const { return inScene_; }

  const std::shared_ptr<Transform>& transform() const { return transform_; }

  int32_t layer() const { return layer_; }
  void set_layer(int32_t layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // --- Components.
  template <typename T, typename... Args>
  std::shared_ptr<T> AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    Attach(component);
    return component;
  }
  // By registered type name; null when the name is not registered.
  std::shared_ptr<Component> AddComponent(std::string_view typeName);

  template <typename T>
  std::shared_ptr<T> GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed()) continue;
      if (auto typed = std::dynamic_pointer_cast<T>(c)) return typed;
    }
    return nullptr;
  }
  std::shared_ptr<Component> GetComponent(std::string_view typeName) const;

  template <typename T>
  std::vector<std::shared_ptr<T>> GetComponents() const {
    std::vector<std::shared_ptr<T>> result;
    for (const auto& c : components_) {
      if (c->destroyed()) continue;
      if (auto typed = std::dynamic_pointer_cast<T>(c)) result.push_back(std::move(typed));
    }
    return result;
  }

  template <typename T>
  std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
      if (auto found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <typename T>
  std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<std::shared_ptr<T>> result;
    CollectInChildren<T>(includeInactive, result);
    return result;
  }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  // Calls the named message on every behaviour of this object that handles it; false when none does.
  bool SendMessage(std::string_view name, const std::any& argument = {});

  // --- Hierarchy.
  std::shared_ptr<SceneObject> parent() const { return parent_.lock(); }
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
  // Null parent puts the object at the scene's root (or keeps a template a template root).
  void SetParent(const std::shared_ptr<SceneObject>& parent, bool worldPositionStays = true);
  // "a/b/c" relative to this object; null when any step is missing.
  std::shared_ptr<SceneObject> FindChild(std::string_view path) const;
  int32_t siblingIndex() const;
  void SetSiblingIndex(int32_t index);
  // "root/child/leaf".
  std::string path() const;
  // Goes up by one whenever any object anywhere changes its parent; caches of "what is above me" compare it.
  static uint64_t hierarchyRevision();

 private:
  friend class World;
  friend class Component;
  friend class Behaviour;

  template <typename T>
  void CollectInChildren(bool includeInactive, std::vector<std::shared_ptr<T>>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : GetComponents<T>()) out.push_back(std::move(c));
    for (const auto& child : children_) child->template CollectInChildren<T>(includeInactive, out);
  }

  void Attach(const std::shared_ptr<Component>& component);
  // Recomputes activeInHierarchy below this object and drives enable/disable callbacks.
  void RefreshActiveInHierarchy(bool parentActive);
  void RemoveChild(const SceneObject* child);
  void RemoveComponent(const Component* component);
  void OnMarkedDestroyed() override;

  World* world_;
  bool inScene_;
  std::shared_ptr<Transform> transform_;
  std::vector<std::shared_ptr<Component>> components_;  // components_[0] is the transform
  std::weak_ptr<SceneObject> parent_;
  std::vector<std::shared_ptr<SceneObject>> children_;
  int32_t layer_ = 0;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
};

}  // namespace engine
