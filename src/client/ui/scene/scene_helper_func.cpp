#include "client/ui/scene/scene_helper_func.h"

#include "client/core/scheduler/component_utilities.h"

namespace TemplatePlugins::Utility {

namespace {
void SetLayerBelow(const engine::SceneObject& node, int32_t layer) {
  for (const auto& child : node.children()) {
    if (child->destroyed() || !child->activeSelf()) continue;
    child->set_layer(layer);
    SetLayerBelow(*child, layer);
  }
}
}  // namespace

void SceneHelperFunc::AddChild(const std::shared_ptr<engine::Transform>& parent,
                               const std::shared_ptr<engine::Transform>& child) {
  if (!engine::Alive(child)) return;
  child->SetParent(parent, false);
  child->set_localPosition(engine::Vector3::zero());
  child->set_localScale(engine::Vector3::one());
  child->set_localRotation(engine::Quaternion::identity());
}

void SceneHelperFunc::SetActive(const std::shared_ptr<engine::SceneObject>& go, bool active) {
  if (engine::Alive(go)) ExtendScript::SetActive2(go.get(), active);
}

void SceneHelperFunc::SynchLayer2Child(const std::shared_ptr<engine::SceneObject>& parent) {
  if (!engine::Alive(parent)) return;
  SetLayerBelow(*parent, parent->layer());
}

}  // namespace TemplatePlugins::Utility
