/*
 * Tests how asset bundles load, cache, unload and refuse duplicates, using archives packed at
 * build time and others written by the tests themselves. The registry behind LoadedBundles
 * outlives a single test, so the fixture resets it before and after each one; a bundle left
 * registered could otherwise block its name later. Within a test, a bundle name can be loaded
 * again only after Unload or after the last reference is dropped.
 */
#include "engine/bundles/asset_bundle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "engine/assets/audio_clip.h"
#include "engine/assets/data_record.h"
#include "engine/assets/font.h"
#include "engine/assets/material.h"
#include "engine/assets/shader.h"
#include "engine/assets/sprite_atlas.h"
#include "engine/assets/template_model.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture.h"
#include "engine/bundles/bundle_reader.h"
#include "engine/bundles/bundle_test_util.h"
#include "engine/bundles/bundle_writer.h"
#include "engine/bundles/loaded_bundles.h"
#include "engine/log/engine_log.h"

namespace engine {
namespace {

using testing::Bytes;
using testing::ReadBytes;
using testing::SmallBundle;
using testing::TempDir;
using testing::WriteBytes;

// The folder of the packed fixtures, given to the compiler as a macro by the build.
const std::filesystem::path kBundleDir = HX_TEST_BUNDLE_DIR;

class AssetBundleTest : public ::testing::Test {
 protected:
  // Both the registry and the log are cleared, so a test starts with no names claimed, whatever
  // ran before it.
  void SetUp() override {
    LoadedBundles::Reset();
    EngineLog::Reset();
  }
  void TearDown() override { LoadedBundles::Reset(); }
  TempDir dir_;
};

// Collects the names the objects report, which can differ from the names they are looked up by in
// the manifest.
std::vector<std::string> NamesOf(const std::vector<std::shared_ptr<Object>>& objects) {
  std::vector<std::string> names;
  for (const auto& o : objects) names.push_back(o->name());
  return names;
}

// The fixture is packed by hxbundle at build time from bundles/testdata/sample/bundle.json.
TEST_F(AssetBundleTest, PackedFixtureYieldsEveryAssetType) {
  auto bundle = AssetBundle::LoadFromFile(kBundleDir / "sample.ast");
  // A failed load must stop the test here, because the lines below dereference the bundle.
  ASSERT_TRUE(Alive(bundle));
  EXPECT_EQ(bundle->bundleName(), "sample");

  EXPECT_EQ(bundle->LoadAsset<TextAsset>("hello")->text(), "hello bundle\n");

  auto icon = bundle->LoadAsset<Texture2D>("icon");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->format(), ImageFormat::Png);
  EXPECT_EQ(icon->width(), 3);
  EXPECT_EQ(icon->height(), 2);
  auto photo = bundle->LoadAsset<Texture2D>("photo");
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->format(), ImageFormat::Jpeg);
  EXPECT_EQ(photo->width(), 7);
  EXPECT_EQ(photo->height(), 5);

  auto clip = bundle->LoadAsset<AudioClip>("splash");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);

  // The asset is looked up as "unlit", but the object carries the shader's own name.
  EXPECT_EQ(bundle->LoadAsset<Shader>("unlit")->name(), "Unlit/Transparent Colored");

  auto material = bundle->LoadAsset<Material>("glow");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->shader()->name(), "Unlit/Transparent Colored");
  EXPECT_EQ(material->renderQueue(), 3000);
  EXPECT_EQ(material->GetVector("_Color"), (MaterialVector{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(material->GetFloat("_Cutoff"), 0.5f);
  EXPECT_EQ(material->GetTextureName("_MainTex"), "icon");
  // The property holds a texture name, so asking for it as a float gives no value instead of a
  // converted one.
  EXPECT_FALSE(material->GetFloat("_MainTex"));

  auto font = bundle->LoadAsset<Font>("ui_font");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->fontSize(), 24);
  EXPECT_EQ(font->lineHeight(), 28);
  EXPECT_EQ(*font->data(), Bytes("FONTDATA"));

  auto atlas = bundle->LoadAsset<SpriteAtlas>("ui_atlas");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->textureName(), "icon");
  // Asserted, not merely expected, because the next line dereferences the sprite. An unknown
  // sprite name gives null, as checked below.
  ASSERT_NE(atlas->GetSprite("btn"), nullptr);
  EXPECT_EQ(atlas->GetSprite("btn")->borderRight, 1);
  EXPECT_EQ(atlas->GetSprite("dot")->x, 2);
  EXPECT_EQ(atlas->GetSprite("none"), nullptr);

  auto panel = bundle->LoadAsset<TemplateAsset>("panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->root().name, "Panel");
  EXPECT_EQ(panel->root().layer, 5);
  ASSERT_EQ(panel->root().components.size(), 1u);
  EXPECT_EQ(panel->root().components[0].type, "Marker");
  EXPECT_EQ(panel->root().components[0].fields["depth"], 3);
  ASSERT_EQ(panel->root().children.size(), 2u);
  EXPECT_FALSE(panel->root().children[0].active);

  EXPECT_EQ(bundle->LoadAsset<DataRecord>("record")->data()["fish"][1], "pike");
}

TEST_F(AssetBundleTest, LoadAllAssetsFollowsManifestOrder) {
  auto bundle = AssetBundle::LoadFromFile(kBundleDir / "sample.ast");
  ASSERT_TRUE(bundle);
  const std::vector<std::string> expected{"hello", "icon",    "photo",    "splash", "unlit",
                                          "glow",  "ui_font", "ui_atlas", "panel",  "record"};
  EXPECT_EQ(bundle->GetAllAssetNames(), expected);
  // The order is the same as in the manifest, but the fifth entry appears as "Unlit/Transparent
  // Colored" instead of "unlit", since NamesOf asks the objects.
  EXPECT_EQ(NamesOf(bundle->LoadAllAssets()), (std::vector<std::string>{"hello", "icon", "photo", "splash",
                                                                         "Unlit/Transparent Colored", "glow",
                                                                         "ui_font", "ui_atlas", "panel", "record"}));
}

TEST_F(AssetBundleTest, ConventionPackingNamesAndTypesByPath) {
  auto bundle = AssetBundle::LoadFromFile(kBundleDir / "convention.ast");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->bundleName(), "convention");
  // An asset in a subfolder keeps the folder in its name, as "img/b" shows. The typed loads below
  // return null if the manifest gives an entry another type.
  EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"a", "c", "img/b"}));
  EXPECT_TRUE(bundle->LoadAsset("a", AssetType::Text));
  EXPECT_TRUE(bundle->LoadAsset("c", AssetType::Data));
  EXPECT_TRUE(bundle->LoadAsset("img/b", AssetType::Texture));
}

TEST_F(AssetBundleTest, WriterRoundTripsThroughFileAtOffsetAndMemory) {
  const auto writer = SmallBundle("round");
  const auto file = dir_ / "round.ast";
  writer.WriteFile(file);
  const auto fileBytes = ReadBytes(file);
  ASSERT_GT(fileBytes.size(), kBundleHeaderSize);
  EXPECT_EQ(0, std::memcmp(fileBytes.data(), kBundleMagic.data(), kBundleMagic.size()));
  // The magic takes bytes 0 to 7 and the 32-bit version bytes 8 to 11, so the zero fill runs from
  // byte 12 to byte 710.
  EXPECT_TRUE(std::all_of(fileBytes.begin() + 12, fileBytes.begin() + kBundleHeaderSize, [](uint8_t b) { return b == 0; }));

  // Three ways to reach the same archive. They are stored as functions so that each load happens
  // inside the loop; loading them all up front would fail, since they share the bundle name
  // "round".
  const std::vector<std::pair<const char*, std::function<std::shared_ptr<AssetBundle>()>>> loaders{
      {"file at 711", [&] { return AssetBundle::LoadFromFile(file); }},
      {"memory", [&] { return AssetBundle::LoadFromMemory(writer.ArchiveBytes()); }},
      {"memory cut from the file", [&] {
         // Cutting off the first 711 bytes leaves the bare archive, which is what the memory
         // loader takes.
         return AssetBundle::LoadFromMemory(std::vector<uint8_t>(fileBytes.begin() + kBundleHeaderSize, fileBytes.end()));
       }},
  };
  for (const auto& [label, load] : loaders) {
    SCOPED_TRACE(label);
    auto bundle = load();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(NamesOf(bundle->LoadAllAssets()), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(bundle->LoadAsset<TextAsset>("second")->text(), "two");
    EXPECT_EQ(bundle->LoadAsset<DataRecord>("third")->data()["value"], 3);
    // Frees the name "round" for the next loader and destroys the assets made in this pass.
    bundle->Unload(true);
  }
}

TEST_F(AssetBundleTest, LoadAssetIsCachedAndTyped) {
  auto bundle = AssetBundle::LoadFromMemory(SmallBundle("typed").ArchiveBytes());
  ASSERT_TRUE(bundle);
  auto first = bundle->LoadAsset("first");
  // Pointer equality shows that the second call returns the cached object instead of making a new
  // one.
  EXPECT_EQ(first, bundle->LoadAsset("first"));
  EXPECT_EQ(first, bundle->LoadAsset("first", AssetType::Text));
  // Refused by the type in the manifest, even though the object is already cached.
  EXPECT_EQ(bundle->LoadAsset("first", AssetType::Texture), nullptr);
  EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);
  // Here the untyped load succeeds and the cast to DataRecord gives null.
  EXPECT_EQ(bundle->LoadAsset<DataRecord>("first"), nullptr);
}

TEST_F(AssetBundleTest, UnloadWithAndWithoutLoadedObjects) {
  // Runs both kinds of unload on the same bundle name. The bundle loaded at the end of a pass is a
  // temporary, so it is dropped at once and the name is free when the next pass loads it again.
  for (bool unloadObjects : {false, true}) {
    SCOPED_TRACE(unloadObjects);
    auto bundle = AssetBundle::LoadFromMemory(SmallBundle("unload").ArchiveBytes());
    ASSERT_TRUE(bundle);
    auto first = bundle->LoadAsset("first");
    bundle->Unload(unloadObjects);
    EXPECT_FALSE(Alive(bundle));
    EXPECT_TRUE(bundle->unloaded());
    // With false the asset outlives its bundle through the reference held here; with true it is
    // marked destroyed although that reference still exists.
    EXPECT_EQ(Alive(first), !unloadObjects);
    EXPECT_EQ(bundle->LoadAsset("second"), nullptr);
    EXPECT_TRUE(bundle->LoadAllAssets().empty());
    // The name is free again.
    EXPECT_TRUE(AssetBundle::LoadFromMemory(SmallBundle("unload").ArchiveBytes()));
  }
}

TEST_F(AssetBundleTest, SecondLoadOfALoadedBundleIsRefused) {
  const auto file = dir_ / "twice.ast";
  SmallBundle("twice").WriteFile(file);
  // The copy has a different path but the same manifest, so only the bundle name can clash.
  const auto copy = dir_ / "copy.ast";
  std::filesystem::copy_file(file, copy);

  auto first = AssetBundle::LoadFromFile(file);
  ASSERT_TRUE(first);
  EXPECT_EQ(AssetBundle::LoadFromFile(file), nullptr) << "same path";
  EXPECT_EQ(AssetBundle::LoadFromFile(dir_.path() / "." / "twice.ast"), nullptr) << "same file, other spelling";
  EXPECT_EQ(AssetBundle::LoadFromFile(copy), nullptr) << "same bundle name";
  EXPECT_EQ(AssetBundle::LoadFromMemory(SmallBundle("twice").ArchiveBytes()), nullptr) << "same name from memory";
  EXPECT_TRUE(AssetBundle::LoadFromMemory(SmallBundle("other").ArchiveBytes())) << "another bundle";
  // Unload gives back both the name and the path, after which the copy can claim the name.
  first->Unload(false);
  EXPECT_TRUE(AssetBundle::LoadFromFile(copy));
}

TEST_F(AssetBundleTest, DroppingTheLastReferenceFreesTheName) {
  // The returned pointer is discarded, so the bundle dies at the end of this statement and its
  // destructor releases the name without a call to Unload. This holds only while the registry
  // doesn't own the bundles it lists.
  AssetBundle::LoadFromMemory(SmallBundle("dropped").ArchiveBytes());
  EXPECT_FALSE(LoadedBundles::IsLoaded("dropped"));
}

TEST_F(AssetBundleTest, DamagedPayloadFailsOnlyThatAsset) {
  BundleWriter writer("damaged");
  std::vector<uint8_t> big(4096);
  // The fixed seed gives the same bytes, and so the same archive damage, on every run.
  std::mt19937 rng(7);
  for (auto& b : big) b = static_cast<uint8_t>(rng() % 4);  // compressible, so the entry is deflated
  writer.Add("big", AssetType::Text, "big.bin", big);
  writer.Add("ok", AssetType::Text, "ok.txt", Bytes("fine"));
  auto bytes = writer.ArchiveBytes();
  // Flip bytes in the middle of the deflated "big.bin" data, well past its local header.
  const std::string name = "big.bin";
  auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  ASSERT_NE(at, bytes.end());
  // Changes 20 bytes, at distances 40 to 59 after the end of the name that was found. XOR with a
  // non-zero value alters each of them, whatever it held.
  for (int i = 40; i < 60; ++i) *(at + name.size() + i) ^= 0x5A;
  // Opening still succeeds, because a payload is read only when its asset is loaded. The damage
  // therefore shows up in LoadAsset.
  auto bundle = AssetBundle::LoadFromMemory(bytes);
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->LoadAsset("big"), nullptr);
  EXPECT_TRUE(bundle->LoadAsset("ok"));
  // The failed asset wasn't cached, so it is tried and skipped again here, while "ok" comes from
  // the cache.
  EXPECT_EQ(NamesOf(bundle->LoadAllAssets()), std::vector<std::string>{"ok"});
}

}  // namespace
}  // namespace engine
