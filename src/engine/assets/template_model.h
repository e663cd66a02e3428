#pragma once
// The JSON model of a scene-object template: a tree of nodes, each with its local transform, its
// components and their fields. Parsing only checks shape; component types, field values and references
// (component_field.h) are resolved when the template is built.
//
//   {"name": "Panel", "layer": 5, "active": true,
//    "position": [0, 60, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1],
//    "components": [{"type": "GlivWidget", "enabled": true, "fields": {"depth": 3}}],
//    "children": [ ...nodes... ]}
//
// A rotation is three Euler angles in degrees or a quaternion [x, y, z, w].

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

struct TemplateComponent {
  std::string type;
  bool enabled = true;
  nlohmann::json fields = nlohmann::json::object();
};

struct TemplateNode {
  std::string name;
  int32_t layer = 0;
  bool active = true;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
};

// Deeper trees are refused so a hostile file cannot exhaust the stack of the builder.
inline constexpr int kMaxTemplateDepth = 64;

// Throws AssetError on a malformed tree.
TemplateNode ParseTemplateNode(const nlohmann::json& json);

class TemplateAsset final : public Object {
 public:
  TemplateAsset(std::string name, TemplateNode root) : Object(std::move(name)), root_(std::move(root)) {}

  const char* TypeName() const override { return "TemplateAsset"; }
  const TemplateNode& root() const { return root_; }

 private:
  TemplateNode root_;
};

}  // namespace engine
