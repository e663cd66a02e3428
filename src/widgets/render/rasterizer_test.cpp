#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/texture.h"
#include "engine/render/image_codec.h"
#include "engine/render/render_texture.h"
#include "widgets/render/rasterizer.h"
#include "widgets/render/screen_capture.h"
#include "widgets/testing/ui_fixture.h"
#include "widgets/text/label.h"

namespace widgets {
namespace {

class RasterizerTest : public testing::UiFixture {
 protected:
  // Design units are screen pixels here; (0, 0) of the root is the screen's centre.
  static engine::Color32 At(const engine::PixelImage& image, float x, float y) {
    const engine::Vector2 p = ScreenOf(x, y);
    return image.Get(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
  }
};

TEST_F(RasterizerTest, APngOfSpriteTextureAndCjkLabelHasTheirColours) {
  // An atlas with a red and a green sprite side by side.
  engine::PixelImage atlasPixels(16, 8, {255, 0, 0});
  for (int y = 0; y < 8; ++y) {
    for (int x = 8; x < 16; ++x) atlasPixels.Set(x, y, {0, 255, 0});
  }
  auto atlas = std::make_shared<Atlas>("atlas", std::make_shared<engine::Texture2D>("atlas", atlasPixels),
                                       std::vector<engine::SpriteRect>{{"red", 0, 0, 8, 8}, {"green", 8, 0, 8, 8}});
  auto sprite = Make<Sprite>("sprite", 0, {-300, 0, 0});
  sprite->set_atlas(atlas);
  sprite->set_spriteName("green");
  sprite->SetDimensions(100, 100);
  sprite->set_color({1, 1, 1, 1});

  // A texture whose top half is blue and bottom half yellow, tinted half transparent over the sprite.
  engine::PixelImage halves(4, 4, {255, 255, 0});
  for (int y = 2; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) halves.Set(x, y, {0, 0, 255});
  }
  auto texture = Make<TextureWidget>("texture", 1, {0, 0, 0});
  texture->set_mainTexture(std::make_shared<engine::Texture2D>("halves", halves));
  texture->SetDimensions(200, 200);
  auto tinted = Make<TextureWidget>("tinted", 2, {-300, 0, 0});
  tinted->set_mainTexture(SolidTexture(2, 2, {255, 255, 255}));
  tinted->SetDimensions(40, 40);
  tinted->set_color({1, 0, 0, 0.5f});

  auto label = Make<Label>("label", 3, {300, 0, 0});
  label->set_fontSize(64);
  label->set_overflowMethod(Label::Overflow::ResizeFreely);
  label->set_color({1, 1, 1, 1});
  label->set_text("中文");
  world->Step();

  const auto path = world->root() / "screen.png";
  ScreenCapture::WritePng(*world, path);
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  engine::DecodedImage decoded = engine::DecodeImage(bytes);
  ASSERT_TRUE(decoded.image) << decoded.error;
  const engine::PixelImage& image = *decoded.image;
  ASSERT_EQ(image.width(), 1280);
  ASSERT_EQ(image.height(), 720);

  EXPECT_EQ(At(image, -300 + 40, 40), engine::Color32(0, 255, 0, 255));  // the green sprite
  EXPECT_EQ(At(image, -300, 0), engine::Color32(128, 127, 0, 255));      // half red over green
  EXPECT_EQ(At(image, 0, 50), engine::Color32(0, 0, 255, 255));          // the texture's top half
  EXPECT_EQ(At(image, 0, -50), engine::Color32(255, 255, 0, 255));       // and its bottom half
  EXPECT_EQ(At(image, -500, 300), engine::Color32(0, 0, 0, 255));        // the camera's background
  // The label: white glyph strokes on black within its rectangle, nothing outside it.
  int white = 0;
  const int32_t w = label->width(), h = label->height();
  for (int y = -h / 2; y < h / 2; ++y) {
    for (int x = -w / 2; x < w / 2; ++x) white += At(image, 300.0f + x, static_cast<float>(y)) == engine::Color32(255, 255, 255, 255);
  }
  EXPECT_GT(white, 100);
  EXPECT_EQ(At(image, 300, 200), engine::Color32(0, 0, 0, 255));

  // Readable by all like any output, or with the mode asked for.
  using std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(path).permissions(), perms(0644));
  ScreenCapture::WritePng(*world, path, perms::owner_read | perms::owner_write);
  EXPECT_EQ(std::filesystem::status(path).permissions(), perms(0600));
}

TEST_F(RasterizerTest, ClippingAndCapturesAndRenderTextures) {
  panel->set_clipping(Clipping::SoftClip);
  panel->set_baseClipRegion({0, 0, 100, 100});
  auto big = Make<TextureWidget>("big", 0);
  big->set_mainTexture(SolidTexture(1, 1, {255, 0, 255}));
  big->SetDimensions(400, 400);
  world->Step();
  const engine::PixelImage screen = Rasterizer::RenderScreen(*world);
  EXPECT_EQ(At(screen, 40, 40), engine::Color32(255, 0, 255, 255));
  EXPECT_EQ(At(screen, 60, 0), engine::Color32(0, 0, 0, 255));  // clipped

  // A capture of a rectangle that straddles the clip edge.
  const engine::Vector2 corner = ScreenOf(40, -10);
  auto captured = ScreenCapture::CaptureScreenTexture(*world, static_cast<int32_t>(corner.x), static_cast<int32_t>(corner.y), 20, 20);
  EXPECT_EQ(captured->width(), 20);
  EXPECT_EQ(captured->textureFormat(), engine::TextureFormat::RGB24);
  EXPECT_EQ(captured->pixels().Get(5, 5), engine::Color32(255, 0, 255, 255));
  EXPECT_EQ(captured->pixels().Get(15, 5), engine::Color32(0, 0, 0, 255));

  // A camera rendering into a render texture draws the UI it sees there.
  camera->targetTexture = std::make_shared<engine::RenderTexture>(64, 36);
  camera->Render();
  EXPECT_EQ(camera->targetTexture->image().Get(32, 18), engine::Color32(255, 0, 255, 255));
  EXPECT_EQ(camera->targetTexture->image().Get(2, 2), engine::Color32(0, 0, 0, 255));
}

}  // namespace
}  // namespace widgets
