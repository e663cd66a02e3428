#pragma once
// The JSON model of a scene-object template: a tree of nodes, each with its components and their field
// values. Parsing only checks shape; component types are resolved when the template is built.
//
//   {"name": "Panel", "layer": 5, "active": true,
//    "components": [{"type": "UIWidget", "fields": {"depth": 3}}],
//    "children": [ ...nodes... ]}

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace engine {

struct TemplateComponent {
  std::string type;
  nlohmann::json fields = nlohmann::json::object();
};

struct TemplateNode {
  std::string name;
  int32_t layer = 0;
  bool active = true;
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
