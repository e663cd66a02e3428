#include "engine/render/pixel_image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}
}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

PixelImage::PixelImage(int32_t width, int32_t height, Color32 fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

Color32 PixelImage::Get(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return row(y)[x];
}

void PixelImage::Set(int32_t x, int32_t y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  row(y)[x] = color;
}

void PixelImage::Fill(Color32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

}  // namespace engine
