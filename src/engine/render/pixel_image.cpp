/*
 * Converts colours to bytes, enforces the image size limits and gives bounds-checked access to
 * pixels stored row by row. Sizes are checked while the constructor initialises its members,
 * before the pixel vector allocates.
 */
#include "engine/render/pixel_image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
uint8_t ToByte(float v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 1) return 255;
  return static_cast<uint8_t>(std::lround(v * 255.0f));
}
}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Unlike the constructor, this refuses zero. The sides are bounded before the multiplication, so
// the product cannot overflow.
bool ImageSizeAcceptable(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

namespace {
// Called once per side with the other as partner; the 64-bit product keeps a huge partner from
// wrapping.
int32_t CheckedSide(int32_t side, int32_t other) {
  const int32_t clamped = std::max(0, side);
  if (clamped > kMaxImageSide || int64_t{clamped} * std::max(0, other) > kMaxImagePixels) {
    throw std::length_error("image size out of range: " + std::to_string(side) + " x " + std::to_string(other));
  }
  return clamped;
}
}  // namespace

PixelImage::PixelImage(int32_t width, int32_t height, Color32 fill)
    : width_(CheckedSide(width, height)), height_(CheckedSide(height, width)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

Color32 PixelImage::Get(int32_t x, int32_t y) const {
  // row() does no checking, so this test must come first.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return row(y)[x];
}

void PixelImage::Set(int32_t x, int32_t y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  row(y)[x] = color;
}

void PixelImage::Fill(Color32 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

}  // namespace engine
