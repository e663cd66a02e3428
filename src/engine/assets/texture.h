#pragma once
// A 2D texture. Loaded from encoded PNG or JPEG bytes its size comes from the image header and its pixels
// are decoded on first use; made by code it starts as blank pixels. Pixels are read and written in memory
// (rows from the bottom up); Apply marks the upload to the graphics device, which here is only counted.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/image_header.h"
#include "engine/core/math.h"
#include "engine/assets/texture_base.h"
#include "engine/render/pixel_image.h"

namespace engine {

// The engine's texture formats that the system names.
enum class TextureFormat : int32_t { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture2D final : public Texture {
 public:
  Texture2D(std::string name, ImageInfo info, std::vector<uint8_t> encoded)
      : Texture(std::move(name)), info_(info), encoded_(std::make_shared<std::vector<uint8_t>>(std::move(encoded))) {}
  // Blank (transparent black) pixels; a size below 1 becomes 1.
  Texture2D(int32_t width, int32_t height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);
  Texture2D(std::string name, PixelImage pixels);

  // Throws AssetError when the bytes are not a PNG or JPEG with a readable size.
  static std::shared_ptr<Texture2D> FromEncoded(std::string name, std::vector<uint8_t> encoded);

  const char* TypeName() const override { return "Texture2D"; }

  int32_t width() const override { return info_.width; }
  int32_t height() const override { return info_.height; }
  ImageFormat format() const { return info_.format; }
  TextureFormat textureFormat() const { return textureFormat_; }
  bool mipmaps() const { return mipmaps_; }
  // The bytes it was loaded from (empty for a texture made by code).
  const std::shared_ptr<std::vector<uint8_t>>& encodedBytes() const { return encoded_; }

  // Decodes the loaded bytes on first use; throws AssetError when they cannot be decoded.
  const PixelImage& pixels() const;
  PixelImage& mutablePixels();

  Color GetPixel(int32_t x, int32_t y) const { return pixels().Get(x, y).ToColor(); }
  void SetPixel(int32_t x, int32_t y, Color color) { mutablePixels().Set(x, y, Color32::From(color)); }
  // Row by row from the bottom; SetPixels32 needs exactly width × height colours (else std::invalid_argument).
  std::vector<Color32> GetPixels32() const { return pixels().pixels(); }
  void SetPixels32(std::span<const Color32> colors);
  // Copies the rectangle (x, y, w, h) of `source` to (destX, destY); parts outside either image are skipped.
  // An RGB24 texture keeps no alpha: what it reads is opaque.
  void ReadPixels(const PixelImage& source, int32_t x, int32_t y, int32_t w, int32_t h, int32_t destX, int32_t destY);
  // Replaces size and pixels with a decoded PNG or JPEG; false (texture unchanged) when the bytes are not one.
  bool LoadImage(std::span<const uint8_t> bytes);
  std::vector<uint8_t> EncodeToPNG() const;
  void Apply() { ++applyCount_; }
  int32_t applyCount() const { return applyCount_; }

 private:
  ImageInfo info_;
  std::shared_ptr<std::vector<uint8_t>> encoded_;
  TextureFormat textureFormat_ = TextureFormat::RGBA32;
  bool mipmaps_ = false;
  mutable std::optional<PixelImage> pixels_;
  int32_t applyCount_ = 0;
};

}  // namespace engine
