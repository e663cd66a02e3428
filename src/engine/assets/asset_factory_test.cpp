#include "engine/assets/asset_factory.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_error.h"
#include "engine/assets/image_header.h"
#include "engine/assets/template_model.h"

namespace engine {
namespace {

std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height) {
  std::vector<uint8_t> b{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<uint8_t>(v >> shift));
  }
  return b;
}

TEST(ImageHeaderTest, SizesAndRejections) {
  auto png = ReadImageInfo(PngHeader(640, 480));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 640);
  EXPECT_EQ(png->height, 480);

  // APP0 segment skipped, SOF2 (progressive) read.
  const std::vector<uint8_t> jpeg{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC2, 0, 11, 8, 0, 9, 0, 12, 1, 1, 0x11, 0};
  auto info = ReadImageInfo(jpeg);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->format, ImageFormat::Jpeg);
  EXPECT_EQ(info->width, 12);
  EXPECT_EQ(info->height, 9);

  auto truncatedPng = PngHeader(1, 1);
  truncatedPng.resize(20);
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> bad{
      {"empty", {}},
      {"truncated PNG", truncatedPng},
      {"zero width", PngHeader(0, 4)},
      {"width beyond int32", PngHeader(0x80000000u, 4)},
      {"JPEG segment running past the end", {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xF0, 0, 0}},
      {"JPEG zero-length segment", {0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0xFF, 0xC0}},
      {"JPEG scan before frame", {0xFF, 0xD8, 0xFF, 0xDA, 0, 2}},
      {"JPEG frame header cut", {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
  };
  for (const auto& [label, bytes] : bad) EXPECT_FALSE(ReadImageInfo(bytes)) << label;
}

TEST(AssetFactoryTest, BadPayloadsAndMetadataAreAssetErrors) {
  using json = nlohmann::json;
  const std::vector<uint8_t> none;
  const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  std::string deep = R"({"name":"n"})";
  for (int i = 0; i < kMaxTemplateDepth + 2; ++i) deep = R"({"name":"n","children":[)" + deep + "]}";
  struct Case {
    const char* label;
    AssetType type;
    std::vector<uint8_t> payload;
    json metadata;
  };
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
  };
  for (const auto& c : cases) {
    EXPECT_THROW(CreateAsset(c.type, "asset", c.payload, c.metadata), AssetError) << c.label;
  }
  EXPECT_NO_THROW(CreateAsset(AssetType::Data, "asset", none, {{"inline", true}}));
}

}  // namespace
}  // namespace engine
