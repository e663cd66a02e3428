/*
 * Checks that references in templates turn into shared assets. One test packs a texture and two
 * atlases into an in-memory bundle, builds a sprite from JSON and follows its atlas through
 * loading, copying and writing back. The other puts a real font file on a label template and
 * checks that an instantiated copy reuses the same face.
 */
#include "widgets/core/type_fields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/asset_error.h"
#include "engine/assets/font.h"
#include "engine/assets/template_builder.h"
#include "engine/assets/template_writer.h"
#include "engine/assets/texture.h"
#include "engine/bundles/asset_bundle.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/loaded_bundles.h"
#include "engine/core/world.h"
#include "engine/render/pixel_image.h"
#include "widgets/core/toolkit.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/sprite.h"
#include "widgets/text/font_face.h"
#include "widgets/text/label.h"

namespace widgets {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class ToolkitTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration happens once per process however many tests call it, while loaded bundles are
    // cleared before each test so that none finds another's bundle by name.
    RegisterComponentTypes();
    engine::LoadedBundles::Reset();
  }
  engine::World world;
};

// A bundle with an atlas and the texture it cuts: a sprite's atlas reference makes the toolkit's atlas.
TEST_F(ToolkitTemplateTest, AnAtlasReferenceMakesTheAtlasWithItsTextureAndCopiesShareIt) {
  engine::BundleWriter writer("gui/atlas/common");
  engine::Texture2D texture("pixels", engine::PixelImage(4, 4, engine::Color32{255, 255, 255, 255}));
  writer.Add("common_tex", engine::AssetType::Texture, "common.png", texture.EncodeToPNG());
  writer.Add("common", engine::AssetType::Atlas, "common.json",
             Bytes(R"({"texture": "common_tex", "sprites": [{"name": "btn", "x": 0, "y": 0, "width": 2, "height": 2}]})"));
  // This atlas names a texture that the bundle does not hold, for the failing build at the end.
  writer.Add("orphan", engine::AssetType::Atlas, "orphan.json", Bytes(R"({"texture": "gone", "sprites": []})"));
  auto bundle = engine::AssetBundle::LoadFromMemory(writer.ArchiveBytes());
  ASSERT_TRUE(bundle);

  auto screen = engine::BuildTemplate(world, engine::ParseTemplateNode(nlohmann::json::parse(R"({"name": "Screen",
      "components": [{"type": "GlivSprite", "fields": {
          "atlas": {"bundle": "gui/atlas/common", "asset": "common"}, "spriteName": "btn", "width": 40}}]})")));
  auto sprite = screen->GetComponent<Sprite>();
  ASSERT_TRUE(sprite && sprite->atlas());
  // Pointer equality shows that the atlas uses the bundle's own loaded texture and not a second
  // decoded copy.
  EXPECT_EQ(sprite->atlas()->texture(), bundle->LoadAsset("common_tex"));
  EXPECT_TRUE(sprite->isValid());
  // 40 differs from the default width of 100, so the field was really applied.
  EXPECT_EQ(sprite->width(), 40);
  EXPECT_EQ(world.Instantiate(*screen)->GetComponent<Sprite>()->atlas(), sprite->atlas());
  // Writing gives back the bundle and asset names, not the atlas's contents, so the reference
  // survives a round trip.
  EXPECT_EQ(engine::WriteTemplate(*screen)["components"][0]["fields"]["atlas"],
            (nlohmann::json{{"bundle", "gui/atlas/common"}, {"asset", "common"}}));

  // A missing texture must fail the build and not leave a sprite without an image.
  EXPECT_THROW(engine::BuildTemplate(world, engine::ParseTemplateNode(nlohmann::json::parse(R"({"name": "Screen",
      "components": [{"type": "GlivSprite", "fields": {"atlas": {"bundle": "gui/atlas/common", "asset": "orphan"}}}]})"))),
               engine::AssetError);
  bundle->Unload(true);
}

// A copied label keeps its font asset and shares the face made from it rather than reading the font again.
TEST_F(ToolkitTemplateTest, ACopiedLabelSharesItsFontFace) {
  std::ifstream in(FontFace::kDebianCjkFont, std::ios::binary);
  // Without this font on the machine the test fails here.
  ASSERT_TRUE(in) << FontFace::kDebianCjkFont;
  auto font = std::make_shared<engine::Font>("zenhei", 24, 28,
                                             std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
  auto prefab = world.CreateTemplate("Title");
  auto label = prefab->AddComponent<Label>();
  label->set_trueTypeFont(font);
  label->set_text("钓鱼");
  auto copied = world.Instantiate(*prefab)->GetComponent<Label>();
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->trueTypeFont(), font);
  // Equal pointers mean the copy did not build a face of its own.
  EXPECT_EQ(copied->font(), label->font());
  EXPECT_EQ(copied->text(), "钓鱼");
  label->set_font(nullptr);
  EXPECT_EQ(label->trueTypeFont(), nullptr) << "a face set directly has no asset";
}

}  // namespace
}  // namespace widgets
