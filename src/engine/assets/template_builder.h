#pragma once
// Builds a template asset's tree as scene objects outside the scene (the source of World::Instantiate),
// making each component through the type registry and loading its fields from the JSON: values, and
// references (component_field.h) to objects and components of the same template or to assets.

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/template_model.h"

namespace engine {

class SceneObject;
class World;

// An asset by the name of its bundle (the bundle's path in lower case) and its own; null when absent.
using AssetResolver = std::function<std::shared_ptr<Object>(const std::string& bundle, const std::string& asset)>;

// The assets of the bundles loaded now (a bundle that is not loaded is logged).
std::shared_ptr<Object> LoadedBundleAsset(const std::string& bundle, const std::string& asset);

// Throws AssetError for a component type the registry does not know, a field it does not have, a field
// value of the wrong kind, or a reference that is malformed, names no object of the template or points at
// something the field cannot hold. A referenced asset that is not there is logged and left empty.
std::shared_ptr<SceneObject> BuildTemplate(World& world, const TemplateNode& root,
                                           const AssetResolver& assets = LoadedBundleAsset);

// What a loaded asset offers to Instantiate: a scene-object tree as it is, a template asset built (throws as
// BuildTemplate), anything else null. A tree built here is destroyed when its last holder lets go, within
// the world's lifetime: its references into itself (a cell's link to its list) would otherwise keep it.
std::shared_ptr<SceneObject> PrefabOf(World& world, const std::shared_ptr<Object>& asset);

}  // namespace engine
