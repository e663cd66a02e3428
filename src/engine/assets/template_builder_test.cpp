/*
 * Builds the fish template and checks the tree, its copies and its written form, then checks which
 * bad templates and references are refused and with what text. The two component types and the
 * sample bundle are set up before each test. Tests that need another reference change it on the
 * built Holder, whose fields are public, and leave the fish's text alone.
 */
#include "engine/assets/template_builder.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_error.h"
#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/assets/template_writer.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/loaded_bundles.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"

namespace engine {
namespace {

// A plain component that references can point at; depth tells the fish's two markers apart in the
// written form.
class Marker : public Component {
 public:
  const char* TypeName() const override { return "TemplateMarker"; }
  int32_t depth = 0;
};

// One field of every kind.
class Holder : public WenkBehaviour {
 public:
  const char* TypeName() const override { return "TemplateHolder"; }
  int32_t count = 0;
  std::shared_ptr<SceneObject> object;
  std::shared_ptr<Transform> place;
  std::shared_ptr<Marker> marker;
  // Typed as the base class, so tests can put a scene object, a component or a texture in it.
  std::shared_ptr<Object> any;
  std::shared_ptr<Texture2D> texture;
  std::vector<std::shared_ptr<Marker>> markers;
};

void RegisterTypes() {
  auto& registry = TypeRegistry::Instance();
  // The registered names are the ones the templates use as "type", and the field names are the
  // keys under "fields". SetUp calls this for each test, so in one process the same names are
  // registered again.
  registry.Register(TypeRegistry::Describe<Marker>("TemplateMarker", {ValueField("depth", &Marker::depth)}));
  registry.Register(TypeRegistry::Describe<Holder>(
      "TemplateHolder",
      {ValueField("count", &Holder::count), ReferenceField("object", &Holder::object),
       ReferenceField("place", &Holder::place), ReferenceField("marker", &Holder::marker),
       ReferenceField("any", &Holder::any), AssetField("texture", &Holder::texture),
       ReferenceListField("markers", &Holder::markers)}));
}

// Throws the JSON library's own error for text that is not JSON, and otherwise leaves the
// judgement to ParseTemplateNode.
TemplateNode Parse(const std::string& text) { return ParseTemplateNode(nlohmann::json::parse(text)); }

// A fish whose root holds references to its fin, the fin's tip, itself and the sample bundle's icon.
const char* kFish = R"({"name": "Fish", "layer": 5,
  "components": [
    {"type": "TemplateMarker", "fields": {"depth": 1}},
    {"type": "TemplateHolder", "enabled": false, "fields": {
      "count": 3, "object": {"path": "Fin"}, "place": {"path": "Fin/Tip"}, "marker": {"path": "Fin/Tip"},
      "any": {"path": "Fin/Tip", "component": "TemplateMarker"},
      "texture": {"bundle": "sample", "asset": "icon"},
      "markers": [{"path": "Fin/Tip"}, {"path": ""}, null]}}],
  "children": [{"name": "Fin", "position": [10, 20, 0], "scale": [2, 2, 2], "rotation": [0, 0, 90],
                "children": [{"name": "Tip", "active": false,
                              "components": [{"type": "TemplateMarker", "fields": {"depth": 2}}]}]}]})";

class TemplateBuilderTest : public ::testing::Test {
 protected:
  // The log is emptied so that a test sees its own entries. Loaded bundles are cleared before the
  // sample is loaded, because references find it by the name "sample" among them.
  void SetUp() override {
    RegisterTypes();
    EngineLog::Reset();
    LoadedBundles::Reset();
    sample_ = AssetBundle::LoadFromFile(std::string(HX_TEST_BUNDLE_DIR) + "/sample.ast");
    ASSERT_TRUE(sample_);
  }
  void TearDown() override {
    // TearDown runs even when SetUp failed to load the bundle, so the pointer can be null here.
    if (sample_) sample_->Unload(true);
  }

  World world;
  std::shared_ptr<AssetBundle> sample_;
};

TEST_F(TemplateBuilderTest, ReferencesPointIntoTheTemplateAndAtBundleAssets) {
  auto fish = BuildTemplate(world, Parse(kFish));
  EXPECT_FALSE(fish->inScene());
  EXPECT_EQ(world.Find("Fish"), nullptr) << "templates stay out of the scene";
  auto fin = fish->FindChild("Fin");
  auto tip = fish->FindChild("Fin/Tip");
  ASSERT_TRUE(fin && tip);
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_EQ(fin->transform()->localPosition(), (Vector3{10, 20, 0}));
  EXPECT_EQ(fin->transform()->localScale(), (Vector3{2, 2, 2}));
  // Compared with a tolerance because the 90 degrees are stored as a rotation and turned back into
  // angles.
  EXPECT_NEAR(fin->transform()->localEulerAngles().z, 90, 1e-3);

  auto holder = fish->GetComponent<Holder>();
  ASSERT_TRUE(holder);
  EXPECT_FALSE(holder->enabled());
  EXPECT_EQ(holder->count, 3);
  EXPECT_EQ(holder->object, fin);
  // The template gives a path without a component, and the field's type picks the transform.
  EXPECT_EQ(holder->place, tip->transform());
  EXPECT_EQ(holder->marker, tip->GetComponent<Marker>());
  EXPECT_EQ(holder->any, tip->GetComponent<Marker>());
  EXPECT_EQ(holder->texture, sample_->LoadAsset("icon"));
  ASSERT_EQ(holder->markers.size(), 3u);
  EXPECT_EQ(holder->markers[0], tip->GetComponent<Marker>());
  // The empty path names the root, which carries its own marker with depth 1.
  EXPECT_EQ(holder->markers[1], fish->GetComponent<Marker>());
  // A null entry keeps its place in the list.
  EXPECT_EQ(holder->markers[2], nullptr);
}

TEST_F(TemplateBuilderTest, EachCopyPointsIntoItselfAndKeepsAssetsAndOutsideObjects) {
  auto fish = BuildTemplate(world, Parse(kFish));
  auto outside = world.CreateObject("Pond");
  // Replaces a reference into the tree with one to an object outside it, which has no counterpart
  // in a copy and must stay as it is.
  fish->GetComponent<Holder>()->any = outside;
  auto first = world.Instantiate(*fish);
  auto second = world.Instantiate(*first);  // a copy of a copy copies as well
  for (const auto& copy : {first, second}) {
    auto holder = copy->GetComponent<Holder>();
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->enabled());
    // Found by path within the copy, so a field still pointing into the original would fail here.
    EXPECT_EQ(holder->object, copy->FindChild("Fin"));
    EXPECT_EQ(holder->place, copy->FindChild("Fin/Tip")->transform());
    EXPECT_EQ(holder->marker, copy->FindChild("Fin/Tip")->GetComponent<Marker>());
    EXPECT_EQ(holder->markers[1], copy->GetComponent<Marker>());
    EXPECT_EQ(holder->markers[2], nullptr);
    EXPECT_EQ(holder->any, outside);
    EXPECT_EQ(holder->texture, sample_->LoadAsset("icon"));
    EXPECT_EQ(copy->FindChild("Fin")->transform()->localPosition(), (Vector3{10, 20, 0}));
  }
  EXPECT_NE(first->GetComponent<Holder>()->marker, second->GetComponent<Holder>()->marker);
}

TEST_F(TemplateBuilderTest, WritingABuiltTreeGivesItsTemplateAndCopiesWriteTheSame) {
  auto fish = BuildTemplate(world, Parse(kFish));
  const nlohmann::json written = WriteTemplate(*fish);
  // Compared with written, not with kFish, because the writer spells out more: the place given as
  // {"path": "Fin/Tip"} comes back with a "component" as well.
  EXPECT_EQ(WriteTemplate(*BuildTemplate(world, ParseTemplateNode(written))), written);
  // The copy's references are written as paths into the copy, so only the root's name differs.
  nlohmann::json copy = WriteTemplate(*world.Instantiate(*fish));
  EXPECT_EQ(copy["name"], "Fish(Clone)");
  copy["name"] = "Fish";
  EXPECT_EQ(copy, written);
  EXPECT_EQ(written["components"][1]["fields"]["texture"], (nlohmann::json{{"bundle", "sample"}, {"asset", "icon"}}));
  EXPECT_EQ(written["components"][1]["fields"]["place"], (nlohmann::json{{"path", "Fin/Tip"}, {"component", "Transform"}}));
}

TEST_F(TemplateBuilderTest, ReferencesTheWriterCannotNameAreErrors) {
  auto fish = BuildTemplate(world, Parse(kFish));
  auto holder = fish->GetComponent<Holder>();
  holder->object = world.CreateObject("Pond");
  EXPECT_THROW(WriteTemplate(*fish), AssetError) << "outside the tree";
  auto other = world.CreateTemplate("Fin");  // a second "Fin": the path names the first one
  other->SetParent(fish, false);
  holder->object = other;
  EXPECT_THROW(WriteTemplate(*fish), AssetError) << "ambiguous path";
  // Cleared so that the next failure comes from the any field and not from this one.
  holder->object = nullptr;
  holder->any = std::make_shared<Texture2D>(1, 1, TextureFormat::ARGB32, false);
  EXPECT_THROW(WriteTemplate(*fish), AssetError) << "an asset no bundle made";
}

TEST_F(TemplateBuilderTest, AnAssetOfABundleThatIsNotLoadedIsLoggedAndLeftEmpty) {
  auto node = Parse(R"({"name": "a", "components": [{"type": "TemplateHolder",
      "fields": {"texture": {"bundle": "elsewhere", "asset": "icon"}, "count": 1}}]})");
  auto built = BuildTemplate(world, node);
  EXPECT_EQ(built->GetComponent<Holder>()->texture, nullptr);
  // The missing texture does not stop the other field from loading.
  EXPECT_EQ(built->GetComponent<Holder>()->count, 1);
  bool logged = false;
  // The quotes make it match the bundle's name as LoadedBundleAsset writes it in its message.
  for (const auto& m : EngineLog::Recent()) logged |= m.condition.find("'elsewhere'") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(TemplateBuilderTest, MalformedTemplatesAreAssetErrorsNamingTheirPlace) {
  struct Case {
    const char* fields;  // of a TemplateHolder on a root with a child "Fin" carrying a marker
    const char* message;
  };
  // A marker at path "" fails because Root has a TemplateHolder and no marker; naming that
  // TemplateHolder finds it, but it does not fit a marker field. The asset "icon" is refused for
  // object before it is looked up, while "glow" is found for texture and then refused as a
  // Material.
  const Case cases[] = {
      {R"({"nope": 1})", "has no field 'nope'"},
      {R"({"count": "many"})", "'TemplateHolder.count': bad value"},
      {R"({"object": {"path": "Gill"}})", "no object at 'Gill'"},
      {R"({"object": 7})", "a reference is null"},
      {R"({"object": {"bundle": "sample"}})", "names a \"path\""},
      {R"({"marker": {"path": ""}})", "'' has no"},
      {R"({"marker": {"path": "Fin", "component": "TemplateHolder"}})", "'Fin' has no TemplateHolder"},
      {R"({"marker": {"path": "", "component": "TemplateHolder"}})", "gives a TemplateHolder, not a"},
      {R"({"any": {"path": "Fin", "component": "Nothing"}})", "'Fin' has no Nothing"},
      {R"({"object": {"bundle": "sample", "asset": "icon"}})", "not an asset"},
      {R"({"texture": {"path": "Fin"}})", "not an object of the template"},
      {R"({"texture": {"bundle": "sample", "asset": "glow"}})", "is a Material"},
      {R"({"markers": {"path": "Fin"}})", "'TemplateHolder.markers': bad value"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string(R"({"name": "Root", "components": [{"type": "TemplateHolder", "fields": )") +
                             c.fields + R"(}], "children": [{"name": "Fin", "components": [{"type": "TemplateMarker"}]}]})";
    // Caught by hand because the text matters too: it must name both the cause and the template.
    // ADD_FAILURE records a missing error and lets the remaining rows run.
    try {
      BuildTemplate(world, Parse(text));
      ADD_FAILURE() << c.fields << ": no error";
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.fields << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("template 'Root'"), std::string::npos) << e.what();
    }
  }
  for (const char* text : {R"({"name":"a","components":[{"type":"NoSuchComponent"}]})",
                           R"({"name":"a","components":[{"type":"TemplateMarker","enabled":1}]})",
                           R"({"name":"a","rotation":[1,2]})", R"({"name":"a","position":"here"})"}) {
    // Parsing and building sit in one statement, so an error from either step counts.
    EXPECT_THROW(BuildTemplate(world, Parse(text)), AssetError) << text;
  }
}

}  // namespace
}  // namespace engine
