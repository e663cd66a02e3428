#include "client/shell/wiring/component_types.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "client/scripting/binder/lua_binder.h"
#include "client/testing/client_test_env.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/template_writer.h"
#include "engine/assets/texture.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/core/type_registry.h"
#include "engine/render/pixel_image.h"
#include "luabind/class_registry.h"
#include "luabind/lua_state.h"
#include "luabind/stack.h"
#include "widgets/text/font_face.h"

namespace {

using nlohmann::json;

// Script classes that are bases of components, not components of their own.
const std::set<std::string> kBases = {"Component",   "Behaviour",       "WenkBehaviour",       "CachedWenkBehaviour",
                                      "Transform",   "Collider",        "Renderer",            "GlivRect",
                                      "GlivWidgetContainer", "GlivTweener", "GlivBasicSprite", "ZeltBaseSprite"};

bool IsComponentClass(const luabind::ClassInfo& cls) {
  for (const luabind::ClassInfo* c = &cls; c != nullptr; c = c->base) {
    if (c->type && *c->type == typeid(engine::Component)) return true;
  }
  return false;
}

// The simple names of every class table reachable from the global table.
void CollectClasses(lua_State* L, std::set<const void*>& seen, std::set<std::string>& components) {
  const int table = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1) && seen.insert(lua_topointer(L, -1)).second) {
      lua_getfield(L, -1, "__class");
      if (lua_islightuserdata(L, -1)) {
        const auto* cls = static_cast<const luabind::ClassInfo*>(lua_touserdata(L, -1));
        if (cls->type && IsComponentClass(*cls)) components.insert(cls->name);
      }
      lua_pop(L, 1);
      CollectClasses(L, seen, components);
    }
    lua_pop(L, 1);
  }
}

class ComponentTypesTest : public hx::testing::ShellTest {
 protected:
  // Every script-visible component class, lazily bound ones included.
  std::set<std::string> ScriptComponentClasses() {
    state_ = std::make_unique<luabind::LuaState>();
    state_->FinishOnMainThread();
    state_->Start();
    auto lock = state_->Lock();
    LuaBinder::Bind(*state_);
    state_->DoString("for name in pairs(package.preload) do require(name) end");
    lua_State* L = state_->L();
    std::set<const void*> seen;
    std::set<std::string> components;
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    CollectClasses(L, seen, components);
    lua_pop(L, 1);
    return components;
  }
  void TearDown() override {
    if (state_) state_->Dispose();
    state_.reset();
    ShellTest::TearDown();
  }
  std::unique_ptr<luabind::LuaState> state_;
};

TEST_F(ComponentTypesTest, EveryScriptVisibleComponentClassIsMadeByItsNameFromAScript) {
  const auto classes = ScriptComponentClasses();
  EXPECT_GT(classes.size(), 60u);
  for (const auto& base : kBases) EXPECT_TRUE(classes.contains(base)) << base << " is no longer a script class";
  state_->DoString("function __add(go, name) local c = go:AddComponent(name); return c ~= nil end");
  auto add = state_->GetFunction("__add");
  for (const auto& name : classes) {
    if (kBases.contains(name)) continue;
    SCOPED_TRACE(name);
    EXPECT_NE(engine::TypeRegistry::Instance().Find(name), nullptr);
    auto object = world().CreateTemplate("holder");
    ASSERT_TRUE(add.Invoke<bool>(object, name));
    ASSERT_EQ(object->components().size(), 2u);
    EXPECT_EQ(object->components().back()->TypeName(), name);
  }
}

// --- The round trip of every registered type: a template sets each field to something other than its
// default (a reference to an object or component of the template, or an asset), building it gives those
// values, and the template written back from the build, from each of two copies and from a second build is
// the same one (so the copies' references point into each copy).

std::vector<uint8_t> BytesOfText(const std::string& text) { return {text.begin(), text.end()}; }

// One asset of each kind that a field may hold.
std::vector<uint8_t> WalkAssets() {
  engine::BundleWriter writer("walk/assets");
  engine::Texture2D texture("pixels", engine::PixelImage(4, 4, engine::Color32{200, 100, 50, 255}));
  writer.Add("tex", engine::AssetType::Texture, "tex.png", texture.EncodeToPNG());
  writer.Add("atlas", engine::AssetType::Atlas, "atlas.json",
             BytesOfText(R"({"texture": "tex", "sprites": [{"name": "dot", "x": 0, "y": 0, "width": 1, "height": 1}]})"));
  writer.Add("clip", engine::AssetType::AudioClip, "", {}, {{"frequency", 22050}, {"channels", 1}, {"samples", 22050}});
  writer.Add("quake", engine::AssetType::AnimationClip, "", {}, {{"length", 1}});
  writer.Add("shader", engine::AssetType::Shader, "", {}, {{"shader", "Unlit/Transparent Colored"}});
  writer.Add("material", engine::AssetType::Material, "", {}, {{"shader", "Unlit/Transparent Colored"}});
  std::ifstream font(widgets::FontFace::kDebianCjkFont, std::ios::binary);
  writer.Add("font", engine::AssetType::Font, "font.ttc",
             std::vector<uint8_t>(std::istreambuf_iterator<char>(font), {}), {{"fontSize", 24}, {"lineHeight", 28}});
  return writer.ArchiveBytes();
}

// Something other than the default, still in the range the setters keep.
json Perturbed(const json& value) {
  if (value.is_boolean()) return !value.get<bool>();
  if (value.is_number_integer()) return value.get<int64_t>() == 0 ? json(3) : json(value.get<int64_t>() - 1);
  if (value.is_number_float()) return value.get<double>() == 0 ? 0.5 : value.get<double>() * 0.5;
  if (value.is_string()) return value.get<std::string>() + "x";
  if (value.is_null()) return "x";  // an optional text
  json out = value;
  for (auto& item : out) item = Perturbed(item);
  return out;
}

class NoReferences final : public engine::TemplateReferenceReader, public engine::TemplateReferenceWriter {
 public:
  std::shared_ptr<engine::Object> Read(const json&, const engine::ReferenceTarget&) override { return nullptr; }
  std::shared_ptr<engine::Object> Asset(const std::string&, const std::string&) override { return nullptr; }
  json Write(const std::shared_ptr<engine::Object>&) override { return nullptr; }
};

// What a reference may point at: a fresh component of every registered type, and the walk's assets.
struct Targets {
  std::vector<std::pair<std::string, std::shared_ptr<engine::Component>>> components;
  std::vector<std::shared_ptr<engine::Object>> assets;
};

// The template of one type: its component on the root, the objects its references point at below it.
class RoundTrip {
 public:
  RoundTrip(const engine::ComponentType& type, const Targets& targets) : type_(type), targets_(targets) {}

  json Template() {
    auto fresh = type_.Create();
    json fields = json::object();
    for (const auto& field : type_.fields) {
      switch (field.kind) {
        case engine::FieldKind::Value:
          defaults_[field.name] = field.save(*fresh, none_);
          fields[field.name] = ChangedValue(field, defaults_[field.name]);
          break;
        case engine::FieldKind::Reference: fields[field.name] = Reference(field, 0); break;
        case engine::FieldKind::ReferenceList: fields[field.name] = {Reference(field, 0), Reference(field, 1)}; break;
        case engine::FieldKind::Record: break;  // their own tests
      }
    }
    return {{"name", "Root"},
            {"components", json::array({{{"type", type_.name}, {"fields", fields}}})},
            {"children", json::array({{{"name", "Targets"}, {"children", nodes_}}})}};
  }
  // The value fields' defaults.
  const json& defaults() const { return defaults_; }
  // Fields the walk found nothing else for.
  const std::vector<std::string>& unchanged() const { return unchanged_; }

 private:
  json ChangedValue(const engine::FieldInfo& field, const json& value) {
    std::vector<json> candidates = {Perturbed(value)};
    if (value.is_array() && value.empty()) candidates = {json::array({"x"}), json::array({3})};
    for (const auto& candidate : candidates) {
      auto probe = type_.Create();
      try {
        field.load(*probe, candidate, none_);
      } catch (const std::exception&) {
        continue;
      }
      if (field.save(*probe, none_) != value) return candidate;
    }
    unchanged_.push_back(field.name);
    return value;
  }

  // A new object of the template (with a component that fits when the field holds components), or an asset.
  json Reference(const engine::FieldInfo& field, int index) {
    const auto& target = *field.target;
    if (!target.inTemplate) {
      for (const auto& asset : targets_.assets) {
        if (target.fit(asset)) return {{"bundle", "walk/assets"}, {"asset", asset->name()}};
      }
      unchanged_.push_back(field.name);
      return nullptr;
    }
    const std::string name = field.name + "#" + std::to_string(index);
    json node = {{"name", name}};
    json reference = {{"path", "Targets/" + name}};
    if (!target.fit(engine::World::Current().CreateTemplate("probe"))) {
      reference["component"] = "Transform";
      for (const auto& [typeName, component] : targets_.components) {
        if (!target.fit(component)) continue;
        node["components"] = json::array({{{"type", typeName}}});
        reference["component"] = typeName;
        break;
      }
    }
    nodes_.push_back(node);
    return reference;
  }

  const engine::ComponentType& type_;
  const Targets& targets_;
  NoReferences none_;
  json defaults_ = json::object();
  json nodes_ = json::array();
  std::vector<std::string> unchanged_;
};

bool IsReference(const json& value) { return value.is_object() || (value.is_array() && !value.empty() && value[0].is_object()); }

TEST_F(ComponentTypesTest, EveryComponentTypeKeepsItsFieldsThroughATemplateAndItsCopies) {
  static const std::vector<uint8_t> archive = WalkAssets();
  auto bundle = engine::AssetBundle::LoadFromMemory(archive);
  ASSERT_TRUE(bundle);
  const auto& registry = engine::TypeRegistry::Instance();
  const auto names = registry.Names();
  EXPECT_GT(names.size(), 80u);
  Targets targets{{}, bundle->LoadAllAssets()};
  for (const auto& name : names) targets.components.emplace_back(name, registry.Find(name)->Create());
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    RoundTrip trip(*registry.Find(name), targets);
    const json given = trip.Template();
    for (const auto& field : trip.unchanged()) ADD_FAILURE() << field << ": no second value or fitting target";
    std::shared_ptr<engine::SceneObject> built;
    try {
      built = engine::BuildTemplate(world(), engine::ParseTemplateNode(given));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what() << "\n" << given.dump();
      continue;
    }
    const json written = engine::WriteTemplate(*built);
    for (const auto& [field, value] : given["components"][0]["fields"].items()) {
      const json& got = written["components"][0]["fields"][field];
      if (IsReference(value)) {
        EXPECT_EQ(got, value) << field;
      } else {
        EXPECT_NE(got, trip.defaults()[field]) << field << " kept its default";
      }
    }
    // Copies under an inactive object do not wake, so what they hold is what the copy gave them.
    auto shelf = world().CreateObject("shelf");
    shelf->SetActive(false);
    for (int i = 0; i < 2; ++i) {
      json copy = engine::WriteTemplate(*world().Instantiate(*built, shelf));
      copy["name"] = "Root";
      EXPECT_EQ(copy, written) << "copy " << i;
    }
    EXPECT_EQ(engine::WriteTemplate(*engine::BuildTemplate(world(), engine::ParseTemplateNode(written))), written);
  }
  bundle->Unload(true);
}

}  // namespace
