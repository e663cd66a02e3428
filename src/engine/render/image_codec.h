#pragma once
// Decoding PNG and JPEG bytes into pixels and encoding pixels as PNG (libpng, libjpeg).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/pixel_image.h"

namespace engine {

// Images beyond these bounds are refused before any pixel memory is taken.
inline constexpr int32_t kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{64} * 1024 * 1024;

struct DecodedImage {
  std::optional<PixelImage> image;
  std::string error;  // why there is no image
};

// PNG or JPEG, told apart by their signatures.
DecodedImage DecodeImage(std::span<const uint8_t> bytes);

// An 8-bit RGBA PNG; throws std::runtime_error when the encoder fails.
std::vector<uint8_t> EncodePng(const PixelImage& image);

}  // namespace engine
