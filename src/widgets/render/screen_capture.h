#pragma once
// "The screen" as a file or a texture: what the rasteriser draws of the current UI, written as a PNG
// (whole or not at all) or copied into a new texture.

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {
class Texture2D;
class World;
}  // namespace engine

namespace widgets {

class ScreenCapture {
 public:
  // Readable by all and writable by its owner, like any output file, unless asked otherwise.
  static constexpr std::filesystem::perms kFileMode = std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::owner_write |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read;
  // Throws std::runtime_error (or std::system_error) when the picture cannot be encoded or written.
  static void WritePng(engine::World& world, const std::filesystem::path& path,
                       std::filesystem::perms mode = kFileMode);
  // A new RGB texture of `width` × `height` pixels holding the screen's rectangle at (x, y) from the bottom
  // left; parts outside the screen stay black. Sizes below 1 become 1.
  static std::shared_ptr<engine::Texture2D> CaptureScreenTexture(engine::World& world, int32_t x, int32_t y,
                                                                 int32_t width, int32_t height);
};

}  // namespace widgets
