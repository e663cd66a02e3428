/*
 * Builds and queries object hierarchies for widget code. Both AddChild forms create the child
 * through the parent's world and give it the parent's layer, returning null when the parent is not
 * alive. Depth and change marking work on the widgets found through the object's children.
 */
#include "widgets/tools/widget_tools.h"

#include <algorithm>
#include <limits>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "widgets/core/widget.h"

namespace widgets {

std::shared_ptr<engine::SceneObject> WidgetTools::AddChild(const std::shared_ptr<engine::SceneObject>& parent,
                                                           std::string name) {
  if (!engine::Alive(parent)) return nullptr;
  auto child = parent->world()->CreateObject(std::move(name), parent);
  child->set_layer(parent->layer());
  return child;
}

std::shared_ptr<engine::SceneObject> WidgetTools::AddChild(const std::shared_ptr<engine::SceneObject>& parent,
                                                           const engine::SceneObject& prefab) {
  if (!engine::Alive(parent)) return nullptr;
  auto child = parent->world()->Instantiate(prefab, parent);
  auto t = child->transform();
  // Instantiate may bring the prefab's own placement along, so position, rotation and scale are
  // all reset relative to the parent.
  t->set_localPosition({});
  t->set_localRotation(engine::Quaternion::identity());
  t->set_localScale(engine::Vector3::one());
  child->set_layer(parent->layer());
  return child;
}

int32_t WidgetTools::CalculateNextDepth(const engine::SceneObject& object) {
  // The lowest integer stands for "no widget found", so negative depths still count: depths -5 and
  // -9 give -4, while an object without widgets gives 0.
  int32_t deepest = std::numeric_limits<int32_t>::min();
  for (const auto& widget : object.GetComponentsInChildren<Widget>(true)) deepest = std::max(deepest, widget->depth());
  return deepest == std::numeric_limits<int32_t>::min() ? 0 : deepest + 1;
}

void WidgetTools::SetActive(const std::shared_ptr<engine::SceneObject>& object, bool state) {
  // Compares the object's own flag, not whether its parents are active, and skips the call when
  // nothing would change.
  if (engine::Alive(object) && object->activeSelf() != state) object->SetActive(state);
}

void WidgetTools::MarkAsChanged(const std::shared_ptr<engine::SceneObject>& object) {
  if (!engine::Alive(object)) return;
  for (const auto& widget : object->GetComponentsInChildren<Widget>(true)) widget->MarkAsChanged();
}

std::shared_ptr<engine::SceneObject> WidgetTools::GetRoot(const std::shared_ptr<engine::SceneObject>& object) {
  // An object without a parent is its own root, and null comes back as null.
  auto node = object;
  while (node && node->parent()) node = node->parent();
  return node;
}

}  // namespace widgets
