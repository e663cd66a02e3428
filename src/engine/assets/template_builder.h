#pragma once
// Builds a template asset's tree as scene objects outside the scene (the source of World::Instantiate),
// making each component through the type registry and setting its value fields from the JSON.

#include <memory>

#include "engine/assets/template_model.h"

namespace engine {

class SceneObject;
class World;

// Throws AssetError for a component type the registry does not know, a field it does not have, or a field
// value of the wrong kind.
std::shared_ptr<SceneObject> BuildTemplate(World& world, const TemplateNode& root);

// What a loaded asset offers to Instantiate: a scene-object tree as it is, a template asset built (throws as
// BuildTemplate), anything else null.
std::shared_ptr<SceneObject> PrefabOf(World& world, const std::shared_ptr<Object>& asset);

}  // namespace engine
