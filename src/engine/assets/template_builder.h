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

}  // namespace engine
