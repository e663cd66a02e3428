#pragma once
// Reads the format and size of an encoded PNG or JPEG image from its header, without decoding pixels.
// It reads the header with the same library code and the same limits the decoder uses (engine/render/
// image_codec), so the two agree on what is an image and how large it is.

#include <cstdint>
#include <optional>
#include <span>

#include "engine/render/pixel_image.h"

namespace engine {

enum class ImageFormat { Png, Jpeg };

struct ImageInfo {
  ImageFormat format;
  int32_t width;
  int32_t height;
};

// Nothing when the bytes are not a PNG or JPEG whose header the decoder reads, or when its size is zero
// or beyond the image bounds (engine/render/pixel_image.h).
std::optional<ImageInfo> ReadImageInfo(std::span<const uint8_t> bytes);

}  // namespace engine
