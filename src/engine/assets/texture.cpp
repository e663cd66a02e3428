/*
 * Holds an image as encoded bytes, as pixels, or as both, and decodes only when pixels are first
 * needed. Every pixel access goes through pixels(), which fills the cache; mutablePixels() relies
 * on it before handing out write access. Pixel edits do not touch the encoded bytes, so those
 * still describe the image as loaded, and EncodeToPNG works from the current pixels.
 */
#include "engine/assets/texture.h"

#include <algorithm>
#include <stdexcept>

#include "engine/assets/asset_error.h"
#include "engine/render/image_codec.h"

namespace engine {

// The blank image is sized from info_, not from the arguments, so 0 by 5 gives 1 by 5. This needs
// info_ to be declared before pixels_, as members are initialised in declaration order.
Texture2D::Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipmaps)
    : Texture("Texture2D"),
      info_{ImageFormat::Png, std::max(1, width), std::max(1, height)},
      encoded_(std::make_shared<std::vector<uint8_t>>()),
      textureFormat_(format),
      mipmaps_(mipmaps),
      pixels_(PixelImage(info_.width, info_.height)) {}

Texture2D::Texture2D(std::string name, PixelImage pixels)
    : Texture(std::move(name)),
      info_{ImageFormat::Png, pixels.width(), pixels.height()},
      encoded_(std::make_shared<std::vector<uint8_t>>()),
      pixels_(std::move(pixels)) {}

std::shared_ptr<Texture2D> Texture2D::FromEncoded(std::string name, std::vector<uint8_t> encoded) {
  // Only the image information is read here, so data that fails to decode is first reported by
  // pixels().
  auto info = ReadImageInfo(encoded);
  if (!info) throw AssetError("texture '" + name + "' is not a PNG or JPEG image with a readable size");
  return std::make_shared<Texture2D>(std::move(name), *info, std::move(encoded));
}

const PixelImage& Texture2D::pixels() const {
  if (!pixels_) {
    // A failed decode leaves the cache empty, so the next call tries again and throws again.
    DecodedImage decoded = DecodeImage(*encoded_);
    if (!decoded.image) throw AssetError("texture '" + name() + "': " + decoded.error);
    pixels_ = std::move(*decoded.image);
  }
  return *pixels_;
}

PixelImage& Texture2D::mutablePixels() {
  // Called for its side effect: it fills pixels_, which the dereference below requires.
  pixels();
  return *pixels_;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
  PixelImage& image = mutablePixels();
  if (colors.size() != image.pixels().size()) {
    throw std::invalid_argument("SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                                std::to_string(image.pixels().size()) + " pixels");
  }
  std::copy(colors.begin(), colors.end(), image.pixels().begin());
}

void Texture2D::ReadPixels(const PixelImage& source, int32_t x, int32_t y, int32_t w, int32_t h, int32_t destX,
                           int32_t destY) {
  PixelImage& image = mutablePixels();
  for (int32_t row = 0; row < h; ++row) {
    const int32_t sy = y + row, dy = destY + row;
    // Clipping is done per row and per pixel, so negative offsets need no special case, and a
    // width or height of zero or less copies nothing.
    if (sy < 0 || sy >= source.height() || dy < 0 || dy >= image.height()) continue;
    for (int32_t col = 0; col < w; ++col) {
      const int32_t sx = x + col, dx = destX + col;
      if (sx < 0 || sx >= source.width() || dx < 0 || dx >= image.width()) continue;
      image.row(dy)[dx] = source.row(sy)[sx];
      // A format without alpha stores what it reads as opaque.
      if (textureFormat_ == TextureFormat::RGB24) image.row(dy)[dx].a = 255;
    }
  }
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
  DecodedImage decoded = DecodeImage(bytes);
  // No member has been assigned yet, which is what keeps the texture unchanged on failure.
  if (!decoded.image) return false;
  auto info = ReadImageInfo(bytes);
  // The size comes from the decoded image and must be read before that image is moved into pixels_
  // below.
  info_ = ImageInfo{info ? info->format : ImageFormat::Png, decoded.image->width(), decoded.image->height()};
  // A new vector is made, so holders of the previous encoded bytes keep them intact.
  encoded_ = std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end());
  pixels_ = std::move(*decoded.image);
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return EncodePng(pixels()); }

}  // namespace engine
