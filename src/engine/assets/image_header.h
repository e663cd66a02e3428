#pragma once
// Reads the size of an encoded PNG or JPEG image from its header, without decoding pixels.

#include <cstdint>
#include <optional>
#include <span>

namespace engine {

enum class ImageFormat { Png, Jpeg };

struct ImageInfo {
  ImageFormat format;
  int32_t width;
  int32_t height;
};

// Nothing when the bytes are not a PNG or JPEG with a readable, non-zero size.
std::optional<ImageInfo> ReadImageInfo(std::span<const uint8_t> bytes);

}  // namespace engine
