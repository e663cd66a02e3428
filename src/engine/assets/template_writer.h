#pragma once
// The template form (template_model.h) of a tree of scene objects: every object with its local transform
// and its components with all their registered fields, references into the tree by path and references
// to assets by bundle and name. Building the result gives an equal tree.

#include <nlohmann/json.hpp>

namespace engine {

class SceneObject;

// Throws AssetError for a component type the registry does not know, and for a reference to an object
// outside the tree, to one whose path also names an earlier sibling of the same name, or to an object that
// no loaded bundle made.
nlohmann::json WriteTemplate(const SceneObject& root);

}  // namespace engine
