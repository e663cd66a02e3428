#pragma once
// Decoding PNG and JPEG bytes into pixels and encoding pixels as PNG (libpng, libjpeg). The header reader
// of engine/assets/image_header.h lives here too: one reading of the header for both.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/image_header.h"
#include "engine/render/pixel_image.h"

namespace engine {

struct DecodedImage {
  std::optional<PixelImage> image;
  std::string error;  // why there is no image
};

// PNG or JPEG, told apart by their signatures. An image beyond kMaxImageSide or kMaxImagePixels is
// refused after its header, before pixel memory is taken.
DecodedImage DecodeImage(std::span<const uint8_t> bytes);

// An 8-bit RGBA PNG; throws std::runtime_error when the encoder fails.
std::vector<uint8_t> EncodePng(const PixelImage& image);

}  // namespace engine
