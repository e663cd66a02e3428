/*
 * Builds a TemplateNode tree from JSON by recursive descent and throws AssetError at the first
 * value of the wrong shape, so a caller gets a whole tree or none. ParseTemplateNode starts
 * ParseNode at depth 0, and ParseNode calls itself for the children. Only the name is required:
 * any other absent key leaves the default from the struct in place.
 */
#include "engine/assets/template_model.h"

#include <limits>

#include "engine/assets/asset_error.h"
#include "engine/core/field_codec.h"

namespace engine {
namespace {

template <typename V>
void ReadTransformValue(const nlohmann::json& json, const char* key, V& value) {
  // A missing key returns before `value` is touched; a JSON exception from the codec is rethrown
  // as AssetError with the key in its message.
  auto it = json.find(key);
  if (it == json.end()) return;
  try {
    value = FieldCodec<V>::FromJson(*it);
  } catch (const nlohmann::json::exception&) {
    throw AssetError(std::string("template '") + key + "' is not a list of numbers");
  }
}

void ReadRotation(const nlohmann::json& json, Quaternion& rotation) {
  auto it = json.find("rotation");
  if (it == json.end()) return;
  try {
    // The element count picks the form: [0, 0, 90] is read as Euler angles, while [0, 0, 0, 1] and
    // anything that is not an array go to the quaternion codec.
    if (it->is_array() && it->size() == 3) {
      rotation = Quaternion::Euler(FieldCodec<Vector3>::FromJson(*it));
    } else {
      rotation = FieldCodec<Quaternion>::FromJson(*it);
    }
  } catch (const nlohmann::json::exception&) {
    throw AssetError("template 'rotation' is not three angles or a quaternion");
  }
}

TemplateNode ParseNode(const nlohmann::json& json, int depth) {
  // The root has depth 0, so a chain of 65 nodes passes and the 66th throws before its own
  // children are visited.
  if (depth > kMaxTemplateDepth) throw AssetError("template is nested too deeply");
  if (!json.is_object()) throw AssetError("template node is not an object");
  TemplateNode node;
  const auto name = json.find("name");
  if (name == json.end() || !name->is_string()) throw AssetError("template node has no name");
  node.name = name->get<std::string>();
  if (auto layer = json.find("layer"); layer != json.end()) {
    // The type test comes first, so 5.0, which JSON holds as a float, is refused although its
    // value is in range.
    if (!layer->is_number_integer() || *layer < 0 || *layer > 31) throw AssetError("template layer out of range");
    node.layer = layer->get<int32_t>();
  }
  if (auto active = json.find("active"); active != json.end()) {
    if (!active->is_boolean()) throw AssetError("template 'active' is not a boolean");
    node.active = active->get<bool>();
  }
  ReadTransformValue(json, "position", node.position);
  ReadRotation(json, node.rotation);
  ReadTransformValue(json, "scale", node.scale);
  if (auto components = json.find("components"); components != json.end()) {
    if (!components->is_array()) throw AssetError("template 'components' is not a list");
    for (const auto& c : *components) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        throw AssetError("template component has no type");
      }
      TemplateComponent component{c["type"].get<std::string>()};
      if (auto enabled = c.find("enabled"); enabled != c.end()) {
        if (!enabled->is_boolean()) throw AssetError("template component 'enabled' is not a boolean");
        component.enabled = enabled->get<bool>();
      }
      if (auto fields = c.find("fields"); fields != c.end()) {
        if (!fields->is_object()) throw AssetError("template component fields are not an object");
        // Field values are copied unexamined; without the key the component keeps its empty
        // object.
        component.fields = *fields;
      }
      node.components.push_back(std::move(component));
    }
  }
  if (auto children = json.find("children"); children != json.end()) {
    if (!children->is_array()) throw AssetError("template 'children' is not a list");
    for (const auto& child : *children) node.children.push_back(ParseNode(child, depth + 1));
  }
  return node;
}

}  // namespace

TemplateNode ParseTemplateNode(const nlohmann::json& json) { return ParseNode(json, 0); }

}  // namespace engine
