#pragma once
// Reads the format and size of an encoded PNG or JPEG image from its header, without decoding pixels.
// It reads the header with the same library code and the same limits the decoder uses (engine/render/
// image_codec), so the two agree on what is an image and how large it is.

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

// Images beyond these bounds are refused before any pixel memory is taken: a few kilobytes of compressed
// nothing can otherwise claim gigabytes, and seconds of decoding.
inline constexpr int32_t kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{16} * 1024 * 1024;

// Nothing when the bytes are not a PNG or JPEG whose header the decoder reads, or when its size is zero
// or beyond the bounds above.
std::optional<ImageInfo> ReadImageInfo(std::span<const uint8_t> bytes);

}  // namespace engine
