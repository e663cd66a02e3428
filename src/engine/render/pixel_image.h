#pragma once
// An RGBA image in memory, rows from the bottom up (the engine's texture convention: pixel (0, 0) is the
// bottom-left corner). Textures, render textures and the rasteriser's screen all hold one.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Images beyond these bounds are refused before any pixel memory is taken (decoded files, new textures and
// render textures alike): a few kilobytes of compressed nothing, or a size from a script, could otherwise
// claim gigabytes and seconds of decoding.
inline constexpr int32_t kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{16} * 1024 * 1024;
bool ImageSizeAcceptable(int64_t width, int64_t height);

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  friend constexpr bool operator==(Color32, Color32) = default;

  // Components are clamped to 0..1 and rounded, so 1 gives 255 and 0.5 gives 128.
  static Color32 From(Color c);
  Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

class PixelImage {
 public:
  PixelImage() = default;
  // Negative sizes count as 0; every pixel starts as `fill`. Beyond the bounds above: std::length_error.
  PixelImage(int32_t width, int32_t height, Color32 fill = {});

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  bool empty() const { return pixels_.empty(); }

  // Outside the image: Get gives transparent black and Set does nothing.
  Color32 Get(int32_t x, int32_t y) const;
  void Set(int32_t x, int32_t y, Color32 color);
  void Fill(Color32 color);

  Color32* row(int32_t y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  const Color32* row(int32_t y) const { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_); }
  std::vector<Color32>& pixels() { return pixels_; }
  const std::vector<Color32>& pixels() const { return pixels_; }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<Color32> pixels_;
};

}  // namespace engine
