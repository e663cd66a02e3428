#pragma once
// The scene family of the scripts' helper library: children, active states, components and layers.
// Reached as OstavEngineHelperFunc::AddChild / SetActive / GetComponent / SynchLayer2Child.

#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace TemplatePlugins::Utility {

class SceneHelperFunc {
 public:
  // Makes child a child of parent at local position zero, scale one and no rotation; nothing for an absent child.
  static void AddChild(const std::shared_ptr<engine::Transform>& parent, const std::shared_ptr<engine::Transform>& child);
  // Sets the object's own active state only when it differs; nothing for an absent object.
  static void SetActive(const std::shared_ptr<engine::SceneObject>& go, bool active);
  // The object's component of that type; when it has none and autoAdd, a new one; otherwise none.
  template <typename T>
  static std::shared_ptr<T> GetComponent(const std::shared_ptr<engine::SceneObject>& go, bool autoAdd) {
    if (!engine::Alive(go)) return nullptr;
    auto component = go->GetComponent<T>();
    if (!component && autoAdd) component = go->AddComponent<T>();
    return component;
  }
  // Gives the object's own layer to all its active descendants.
  static void SynchLayer2Child(const std::shared_ptr<engine::SceneObject>& parent);
};

}  // namespace TemplatePlugins::Utility
