/*
 * Turns a parsed template into live scene objects in two passes. BuildNode first makes the objects
 * and components, parents before children, and notes each component in a pending list; LoadFields
 * then fills the fields in that same order, once a reference can reach any object of the tree.
 * TreeReferenceReader resolves references for the second pass, within the tree or through the
 * asset resolver. PrefabOf wraps this for instantiation and ties the built tree's life to the
 * returned pointer.
 */
#include "engine/assets/template_builder.h"

#include <exception>
#include <vector>

#include "engine/assets/asset_error.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace engine {
namespace {

// Resolves the references of one template against its built tree.
class TreeReferenceReader final : public TemplateReferenceReader {
 public:
  TreeReferenceReader(const SceneObject& root, const AssetResolver& assets) : root_(root), assets_(assets) {}

  // A "path" key takes precedence over "bundle" and "asset". Null comes back for a null reference
  // or an asset that was not found; other misfits throw, and LoadFields puts the template and
  // field name in front of the message.
  std::shared_ptr<Object> Read(const nlohmann::json& reference, const ReferenceTarget& target) override {
    if (reference.is_null()) return nullptr;
    if (!reference.is_object()) throw AssetError("a reference is null, {\"path\": ...} or {\"bundle\": ..., \"asset\": ...}");
    if (auto path = reference.find("path"); path != reference.end()) return InTemplate(reference, *path, target);
    auto bundle = reference.find("bundle");
    auto asset = reference.find("asset");
    if (bundle == reference.end() || asset == reference.end() || !bundle->is_string() || !asset->is_string()) {
      throw AssetError("a reference names a \"path\", or a \"bundle\" and an \"asset\"");
    }
    // Checked before the resolver is called, so a field that cannot hold an asset neither looks
    // one up nor logs a missing bundle.
    if (!target.asset) throw AssetError("holds a " + target.typeName + " of the template, not an asset");
    auto found = Asset(bundle->get<std::string>(), asset->get<std::string>());
    if (!found) return nullptr;
    auto fitted = target.fit(found);
    if (!fitted) throw AssetError("the asset '" + asset->get<std::string>() + "' is a " + found->TypeName() + ", not a " +
                                  target.typeName);
    return fitted;
  }

  std::shared_ptr<Object> Asset(const std::string& bundle, const std::string& name) override {
    // An empty resolver finds nothing; calling an empty std::function would throw.
    return assets_ ? assets_(bundle, name) : nullptr;
  }

 private:
  std::shared_ptr<Object> InTemplate(const nlohmann::json& reference, const nlohmann::json& pathJson,
                                     const ReferenceTarget& target) {
    if (!pathJson.is_string()) throw AssetError("a reference's \"path\" is not a text");
    const std::string path = pathJson.get<std::string>();
    if (!target.inTemplate) throw AssetError("holds a " + target.typeName + " asset, not an object of the template");
    // The empty path names the root itself. The reader holds the root as const, but a field needs
    // a pointer it can change the object through, hence the cast.
    auto object = path.empty() ? std::const_pointer_cast<SceneObject>(root_.SharedAs<const SceneObject>())
                               : root_.FindChild(path);
    if (!object) throw AssetError("no object at '" + path + "' in the template");
    std::shared_ptr<Object> found;
    // A named component is taken as asked and may be of the wrong kind, which fit then refuses.
    // Without a name, onObject picks what the field's type needs: for a marker field, {"path":
    // "Fin/Tip"} gives the marker on Tip.
    if (auto component = reference.find("component"); component != reference.end()) {
      if (!component->is_string()) throw AssetError("a reference's \"component\" is not a text");
      found = object->GetComponent(component->get<std::string>());
      if (!found) throw AssetError("'" + path + "' has no " + component->get<std::string>());
    } else {
      found = target.onObject(*object);
      if (!found) throw AssetError("'" + path + "' has no " + target.typeName);
    }
    auto fitted = target.fit(found);
    if (!fitted) throw AssetError("'" + path + "' gives a " + found->TypeName() + ", not a " + target.typeName);
    return fitted;
  }

  // Borrowed, so the reader must not outlive the tree or the resolver.
  const SceneObject& root_;
  const AssetResolver& assets_;
};

// A component made for a node, whose fields are loaded once the whole tree stands (references may point
// anywhere in it).
struct PendingFields {
  // None of these pointers own anything: the tree keeps the component, and spec and node point
  // into the caller's TemplateNode, which must stay unchanged until the fields are loaded.
  Component* component;
  const ComponentType* type;
  const TemplateComponent* spec;
  const std::string* node;
};

void AddComponents(SceneObject& object, const TemplateNode& node, std::vector<PendingFields>& pending) {
  for (const auto& spec : node.components) {
    const ComponentType* type = TypeRegistry::Instance().Find(spec.type);
    if (!type) throw AssetError("template '" + node.name + "': unknown component type '" + spec.type + "'");
    auto component = object.AddComponent(spec.type);
    if (!component) throw AssetError("template '" + node.name + "': cannot make '" + spec.type + "'");
    if (!spec.enabled) {
      // For a component that is not a Behaviour, a false "enabled" has no effect.
      if (auto behaviour = std::dynamic_pointer_cast<Behaviour>(component)) behaviour->set_enabled(false);
    }
    pending.push_back(PendingFields{component.get(), type, &spec, &node.name});
  }
}

std::shared_ptr<SceneObject> BuildNode(World& world, const TemplateNode& node, const std::shared_ptr<SceneObject>& parent,
                                       std::vector<PendingFields>& pending) {
  auto object = world.CreateTemplate(node.name);
  if (parent) object->SetParent(parent, false);
  object->set_layer(node.layer);
  // Set after the parent, so these local values stand whatever SetParent did to the transform.
  const auto& transform = object->transform();
  transform->set_localPosition(node.position);
  transform->set_localRotation(node.rotation);
  transform->set_localScale(node.scale);
  AddComponents(*object, node, pending);
  for (const auto& child : node.children) BuildNode(world, child, object, pending);
  object->SetActive(node.active);
  return object;
}

// In the order the type lists its fields, so a field may rely on the ones registered before it.
void LoadFields(const PendingFields& entry, TemplateReferenceReader& reader) {
  const auto& given = entry.spec->fields;
  auto where = [&](const std::string& field) {
    return "template '" + *entry.node + "': '" + entry.spec->type + "." + field + "': ";
  };
  // Goes through the given names before loading, so one unknown name fails the component with none
  // of its fields changed.
  for (const auto& [name, value] : given.items()) {
    if (!entry.type->Field(name)) {
      throw AssetError("template '" + *entry.node + "': '" + entry.spec->type + "' has no field '" + name + "'");
    }
  }
  for (const auto& field : entry.type->fields) {
    auto value = given.find(field.name);
    // An absent field keeps the value the component was made with.
    if (value == given.end()) continue;
    // The JSON exception also derives from std::exception, so its handler must come first or the
    // "bad value" text would be lost.
    try {
      field.load(*entry.component, *value, reader);
    } catch (const nlohmann::json::exception& e) {
      throw AssetError(where(field.name) + "bad value: " + e.what());
    } catch (const std::exception& e) {  // AssetError and what a setter refuses
      throw AssetError(where(field.name) + e.what());
    }
  }
}

}  // namespace

std::shared_ptr<Object> LoadedBundleAsset(const std::string& bundle, const std::string& asset) {
  auto loaded = AssetBundle::FindLoaded(bundle);
  if (!loaded) {
    EngineLog::Error("template: the bundle '" + bundle + "' of the asset '" + asset + "' is not loaded");
    return nullptr;
  }
  return loaded->LoadAsset(asset);
}

std::shared_ptr<SceneObject> BuildTemplate(World& world, const TemplateNode& root, const AssetResolver& assets) {
  std::vector<PendingFields> pending;
  auto tree = BuildNode(world, root, nullptr, pending);
  TreeReferenceReader reader(*tree, assets);
  for (const auto& entry : pending) LoadFields(entry, reader);
  return tree;
}

std::shared_ptr<SceneObject> PrefabOf(World& world, const std::shared_ptr<Object>& asset) {
  if (auto object = std::dynamic_pointer_cast<SceneObject>(asset)) return object;
  auto model = std::dynamic_pointer_cast<TemplateAsset>(asset);
  if (!model) return nullptr;
  struct BuiltForOneUse {
    BuiltForOneUse(World& world, std::shared_ptr<SceneObject> root) : world(world), root(std::move(root)) {}
    // A copy would destroy the same tree twice.
    BuiltForOneUse(const BuiltForOneUse&) = delete;
    BuiltForOneUse& operator=(const BuiltForOneUse&) = delete;
    ~BuiltForOneUse() { world.DestroyImmediate(root); }
    World& world;
    std::shared_ptr<SceneObject> root;
  };
  auto built = std::make_shared<BuiltForOneUse>(world, BuildTemplate(world, model->root()));
  // Taken before built is moved away. The returned pointer shares ownership of the holder but
  // points at the root, so releasing the last copy runs the destructor above.
  SceneObject* root = built->root.get();
  return std::shared_ptr<SceneObject>(std::move(built), root);
}

}  // namespace engine
