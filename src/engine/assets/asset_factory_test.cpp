/*
 * Feeds CreateAsset a table of bad payloads and metadata and requires an AssetError for each row.
 * It then makes two valid assets from metadata alone, which shows that an empty payload is no
 * error by itself and that given and defaulted animation values reach the clip. A failed row
 * prints its label and the loop goes on to the next.
 */
#include "engine/assets/asset_factory.h"

#include <gtest/gtest.h>

#include "engine/animation/animation_clip.h"
#include "engine/assets/asset_error.h"
#include "engine/assets/template_model.h"

namespace engine {
namespace {

TEST(AssetFactoryTest, BadPayloadsAndMetadataAreAssetErrors) {
  using json = nlohmann::json;
  const std::vector<uint8_t> none;
  const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  std::string deep = R"({"name":"n"})";
  // Wraps from the inside out: each pass makes the old text the single child of a new node.
  // Counting the innermost node, the result is kMaxTemplateDepth + 3 levels deep, so it is over
  // the limit whether or not the root counts as a level.
  for (int i = 0; i < kMaxTemplateDepth + 2; ++i) deep = R"({"name":"n","children":[)" + deep + "]}";
  struct Case {
    const char* label;
    AssetType type;
    std::vector<uint8_t> payload;
    json metadata;
  };
  // Where several keys are required, a row breaks one and keeps the others valid, so the error has
  // one cause. An empty {} gives null metadata. The value 1e300 is a finite double but lies beyond
  // the largest float, about 3.4e38.
  const std::vector<Case> cases{
      {"texture that is not an image", AssetType::Texture, text("not a png"), {}},
      {"audio without frequency", AssetType::AudioClip, none, {{"channels", 1}, {"samples", 10}}},
      {"audio with zero frequency", AssetType::AudioClip, none, {{"frequency", 0}, {"channels", 1}, {"samples", 1}}},
      {"audio with negative samples", AssetType::AudioClip, none, {{"frequency", 8000}, {"channels", 1}, {"samples", -1}}},
      {"material without shader", AssetType::Material, none, {{"renderQueue", 3000}}},
      {"material queue out of range", AssetType::Material, none, {{"shader", "s"}, {"renderQueue", 99999}}},
      {"material vector of 3", AssetType::Material, none, {{"shader", "s"}, {"properties", {{"_C", {1, 2, 3}}}}}},
      {"material float out of range", AssetType::Material, none, {{"shader", "s"}, {"properties", {{"_F", 1e300}}}}},
      {"font size of text", AssetType::Font, none, {{"fontSize", "big"}}},
      {"atlas not JSON", AssetType::Atlas, text("{"), {}},
      {"atlas negative width", AssetType::Atlas,
       text(R"({"texture":"t","sprites":[{"name":"s","x":0,"y":0,"width":-1,"height":1}]})"), {}},
      {"template without name", AssetType::Template, text(R"({"children":[]})"), {}},
      {"template layer 32", AssetType::Template, text(R"({"name":"n","layer":32})"), {}},
      {"template too deep", AssetType::Template, text(deep), {}},
      {"data not JSON", AssetType::Data, text("[1,"), {}},
      {"animation of negative length", AssetType::AnimationClip, none, {{"length", -1}}},
      {"animation length of text", AssetType::AnimationClip, none, {{"length", "long"}}},
      {"animation wrap mode 3", AssetType::AnimationClip, none, {{"wrapMode", 3}}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(CreateAsset(c.type, "asset", c.payload, c.metadata), AssetError) << c.label;
  }
  EXPECT_NO_THROW(CreateAsset(AssetType::Data, "asset", none, {{"inline", true}}));
  auto clip = std::dynamic_pointer_cast<AnimationClip>(
      CreateAsset(AssetType::AnimationClip, "press", none, {{"length", 0.25}, {"wrapMode", 2}}));
  // A null clip would be dereferenced below, so the test stops here.
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "press");
  EXPECT_FLOAT_EQ(clip->length, 0.25f);
  EXPECT_FLOAT_EQ(clip->frameRate, 60);
  EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
}

}  // namespace
}  // namespace engine
