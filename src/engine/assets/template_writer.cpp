/*
 * Walks a live object tree depth first and turns it into template JSON. WriteNode emits an
 * object's settings, then its components with their registered fields, then its children. One
 * TreeReferenceWriter, bound to the root, is handed to every field's save function, so object
 * references come out relative to that root. Name and layer are always written; an active flag,
 * zero position, identity rotation, unit scale or empty list is left out.
 */
#include "engine/assets/template_writer.h"

#include <string>

#include "engine/assets/asset_error.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {

class TreeReferenceWriter final : public TemplateReferenceWriter {
 public:
  explicit TreeReferenceWriter(const SceneObject& root) : root_(root) {}

  // A dead or null reference becomes JSON null instead of an error. Scene objects and components
  // are tried before the bundle lookup, so an object outside the tree throws from PathOf and is
  // never looked up as an asset.
  nlohmann::json Write(const std::shared_ptr<Object>& reference) override {
    if (!Alive(reference)) return nullptr;
    if (auto object = std::dynamic_pointer_cast<SceneObject>(reference)) return {{"path", PathOf(*object)}};
    if (auto component = std::dynamic_pointer_cast<Component>(reference)) {
      auto owner = component->gameObject();
      if (!owner) throw AssetError(std::string("a reference to a detached ") + component->TypeName());
      const std::string path = PathOf(*owner);
      // A component is stored as path plus type name, which can only identify the one a lookup by
      // type returns. With two components of one type on an object, a reference to the second
      // throws here instead of silently coming back as the first.
      if (owner->GetComponent(component->TypeName()) != component) {
        throw AssetError("'" + path + "' has an earlier " + component->TypeName() + " than the one referenced");
      }
      return {{"path", path}, {"component", component->TypeName()}};
    }
    if (auto located = AssetBundle::Locate(*reference)) return {{"bundle", located->bundle}, {"asset", located->asset}};
    throw AssetError("'" + reference->name() + "' (" + reference->TypeName() + ") is not an asset of a loaded bundle");
  }

 private:
  // Climbs from the object to the root and prepends each name: Icon under Panel gives "Icon", then
  // "Panel/Icon". The root's own name is left out, so the root itself has an empty path.
  std::string PathOf(const SceneObject& object) const {
    std::string path;
    for (const SceneObject* node = &object; node != &root_;) {
      auto parent = node->parent();
      if (!parent) throw AssetError("a reference to '" + object.name() + "', which is outside the template");
      path = path.empty() ? node->name() : node->name() + "/" + path;
      node = parent.get();
    }
    // Sibling names need not be unique, so the path is resolved again to prove it leads back to
    // this object. For two children named "Row", the path of the second finds the first and
    // throws.
    if (!path.empty() && root_.FindChild(path).get() != &object) {
      throw AssetError("the path '" + path + "' names an earlier object of the same name");
    }
    return path;
  }

  const SceneObject& root_;
};

nlohmann::json WriteNode(const SceneObject& object, TreeReferenceWriter& writer) {
  nlohmann::json node = {{"name", object.name()}, {"layer", object.layer()}};
  if (!object.activeSelf()) node["active"] = false;
  const auto& transform = *object.transform();
  if (transform.localPosition() != Vector3::zero()) node["position"] = FieldCodec<Vector3>::ToJson(transform.localPosition());
  if (transform.localRotation() != Quaternion::identity()) {
    node["rotation"] = FieldCodec<Quaternion>::ToJson(transform.localRotation());
  }
  if (transform.localScale() != Vector3::one()) node["scale"] = FieldCodec<Vector3>::ToJson(transform.localScale());
  nlohmann::json components = nlohmann::json::array();
  for (const auto& component : object.components()) {
    // The transform is already written as the node's position, rotation and scale, so it gets no
    // component entry.
    if (component == object.transform() || component->destroyed()) continue;
    const ComponentType* type = TypeRegistry::Instance().TypeOf(*component);
    if (!type) throw AssetError(std::string("'") + component->TypeName() + "' is not a registered component type");
    nlohmann::json entry = {{"type", type->name}};
    // Only a Behaviour has an enabled flag to save; the parser takes a missing key as enabled.
    if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(component); behaviour && !behaviour->enabled()) {
      entry["enabled"] = false;
    }
    nlohmann::json fields = nlohmann::json::object();
    // Every registered field is written, whatever its value; a reference that cannot be expressed
    // throws through the writer and aborts the whole template.
    for (const auto& field : type->fields) fields[field.name] = field.save(*component, writer);
    if (!fields.empty()) entry["fields"] = std::move(fields);
    components.push_back(std::move(entry));
  }
  if (!components.empty()) node["components"] = std::move(components);
  nlohmann::json children = nlohmann::json::array();
  for (const auto& child : object.children()) {
    // Destroyed children may still be listed by the parent, so they are filtered out here along
    // with their subtrees.
    if (!child->destroyed()) children.push_back(WriteNode(*child, writer));
  }
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

}  // namespace

nlohmann::json WriteTemplate(const SceneObject& root) {
  TreeReferenceWriter writer(root);
  return WriteNode(root, writer);
}

}  // namespace engine
