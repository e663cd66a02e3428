/*
 * Both outputs render a fresh picture through Rasterizer::RenderScreen on each call, so a capture
 * also runs the panel pass and costs a full-screen draw even for a small rectangle.
 */
#include "widgets/render/screen_capture.h"

#include <string_view>

#include "engine/assets/texture.h"
#include "engine/prefs/atomic_file.h"
#include "engine/render/image_codec.h"
#include "widgets/render/rasterizer.h"

namespace widgets {

void ScreenCapture::WritePng(engine::World& world, const std::filesystem::path& path, std::filesystem::perms mode) {
  const std::vector<uint8_t> png = engine::EncodePng(Rasterizer::RenderScreen(world));
  engine::AtomicFileWriter writer(path);
  writer.Write(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  // Set before the commit, so the file already has its mode when it appears under its final name.
  writer.SetPermissions(mode);
  writer.CommitReplace();
}

std::shared_ptr<engine::Texture2D> ScreenCapture::CaptureScreenTexture(engine::World& world, int32_t x, int32_t y,
                                                                       int32_t width, int32_t height) {
  const engine::PixelImage screen = Rasterizer::RenderScreen(world);
  auto texture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24, false);
  texture->mutablePixels().Fill(engine::Color32(0, 0, 0, 255));
  // Uses the texture's own size, which can differ from the requested one when that was below 1.
  // Pixels outside the screen keep the black fill.
  texture->ReadPixels(screen, x, y, texture->width(), texture->height(), 0, 0);
  texture->Apply();
  return texture;
}

}  // namespace widgets
