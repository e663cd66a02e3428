#pragma once
// The toolkit's helpers for building UIs from code: children on the parent's layer, widgets added with
// the depth above their siblings, activation, and finding what is above an object.

#include <memory>
#include <string>

#include "engine/core/scene_object.h"

namespace widgets {

class Widget;

class WidgetTools {
 public:
  // A new child of `parent` on its layer, at the local origin with scale one.
  static std::shared_ptr<engine::SceneObject> AddChild(const std::shared_ptr<engine::SceneObject>& parent,
                                                       std::string name = "GameObject");
  // A copy of `prefab` as a child of `parent`, placed like AddChild.
  static std::shared_ptr<engine::SceneObject> AddChild(const std::shared_ptr<engine::SceneObject>& parent,
                                                       const engine::SceneObject& prefab);
  // A new child with a T widget one depth above the deepest widget on or below `parent`.
  template <typename T>
  static std::shared_ptr<T> AddWidget(const std::shared_ptr<engine::SceneObject>& parent, std::string name = "Widget") {
    const int32_t depth = CalculateNextDepth(*parent);
    auto child = AddChild(parent, std::move(name));
    auto widget = child->AddComponent<T>();
    widget->set_depth(depth);
    return widget;
  }
  // One more than the deepest widget on or below `object`.
  static int32_t CalculateNextDepth(const engine::SceneObject& object);
  // Activates or deactivates `object` when its own flag differs; an absent object is ignored.
  static void SetActive(const std::shared_ptr<engine::SceneObject>& object, bool state);
  // Marks every widget on and below `object` changed.
  static void MarkAsChanged(const std::shared_ptr<engine::SceneObject>& object);
  // The top of the object's hierarchy.
  static std::shared_ptr<engine::SceneObject> GetRoot(const std::shared_ptr<engine::SceneObject>& object);
};

}  // namespace widgets
