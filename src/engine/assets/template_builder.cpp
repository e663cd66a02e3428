#include "engine/assets/template_builder.h"

#include "engine/assets/asset_error.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {
namespace {

void AddComponents(SceneObject& object, const TemplateNode& node) {
  for (const auto& spec : node.components) {
    const ComponentType* type = TypeRegistry::Instance().Find(spec.type);
    if (!type) throw AssetError("template '" + node.name + "': unknown component type '" + spec.type + "'");
    auto component = object.AddComponent(spec.type);
    if (!component) throw AssetError("template '" + node.name + "': cannot make '" + spec.type + "'");
    for (const auto& [fieldName, value] : spec.fields.items()) {
      const FieldInfo* field = type->Field(fieldName);
      if (!field || !field->set) {
        throw AssetError("template '" + node.name + "': '" + spec.type + "' has no value field '" + fieldName + "'");
      }
      try {
        field->set(*component, value);
      } catch (const nlohmann::json::exception& e) {
        throw AssetError("template '" + node.name + "': bad value for '" + fieldName + "': " + e.what());
      }
    }
  }
}

std::shared_ptr<SceneObject> BuildNode(World& world, const TemplateNode& node, const std::shared_ptr<SceneObject>& parent) {
  auto object = world.CreateTemplate(node.name);
  if (parent) object->SetParent(parent, false);
  object->set_layer(node.layer);
  AddComponents(*object, node);
  for (const auto& child : node.children) BuildNode(world, child, object);
  object->SetActive(node.active);
  return object;
}

}  // namespace

std::shared_ptr<SceneObject> BuildTemplate(World& world, const TemplateNode& root) { return BuildNode(world, root, nullptr); }

std::shared_ptr<SceneObject> PrefabOf(World& world, const std::shared_ptr<Object>& asset) {
  if (auto object = std::dynamic_pointer_cast<SceneObject>(asset)) return object;
  if (auto model = std::dynamic_pointer_cast<TemplateAsset>(asset)) return BuildTemplate(world, model->root());
  return nullptr;
}

}  // namespace engine
