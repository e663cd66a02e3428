/*
 * Finds an image's format and size by reading PNG fields at fixed offsets, or else by walking JPEG
 * segments to the first frame header. Both readers check the buffer length before they read a
 * field, and both pass the raw size to MakeInfo, which turns it into the signed result or refuses
 * it.
 */
#include "engine/assets/image_header.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {
namespace {

constexpr std::array<uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Needs at + 3 inside the span. The bytes are widened before the shift because a byte of 0x80 or
// more shifted by 24 does not fit a signed int.
uint32_t ReadBe32(std::span<const uint8_t> b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | uint32_t{b[at + 3]};
}
uint16_t ReadBe16(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

// Refusing sizes above 2^31 - 1 keeps the casts from giving negative numbers.
std::optional<ImageInfo> MakeInfo(ImageFormat format, uint32_t width, uint32_t height) {
  constexpr uint32_t kMax = static_cast<uint32_t>(std::numeric_limits<int32_t>::max());
  if (width == 0 || height == 0 || width > kMax || height > kMax) return std::nullopt;
  return ImageInfo{format, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

std::optional<ImageInfo> ReadPng(std::span<const uint8_t> b) {
  // Signature, then the IHDR chunk: length (13), "IHDR", width, height.
  if (b.size() < 24 || !std::equal(kPngSignature.begin(), kPngSignature.end(), b.begin())) return std::nullopt;
  if (ReadBe32(b, 8) != 13 || !std::equal(b.begin() + 12, b.begin() + 16, "IHDR")) return std::nullopt;
  return MakeInfo(ImageFormat::Png, ReadBe32(b, 16), ReadBe32(b, 20));
}

bool IsStartOfFrame(uint8_t marker) {
  // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageInfo> ReadJpeg(std::span<const uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
  size_t at = 2;
  // Here at points to where a marker's 0xFF must be; four bytes cover the marker and its length.
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) return std::nullopt;
    const uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      // Moves one byte, since the second 0xFF may start the real marker.
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length field
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end or scan data before any frame header
    const size_t length = ReadBe16(b, at + 2);
    if (length < 2) return std::nullopt;
    if (IsStartOfFrame(marker)) {
      // Length, precision, height, width.
      if (length < 7 || at + 9 > b.size()) return std::nullopt;
      return MakeInfo(ImageFormat::Jpeg, ReadBe16(b, at + 7), ReadBe16(b, at + 5));
    }
    // The length counts its own two bytes but not the marker: from 2, a segment of length 16 leads
    // to 20.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageInfo> ReadImageInfo(std::span<const uint8_t> bytes) {
  if (auto png = ReadPng(bytes)) return png;
  return ReadJpeg(bytes);
}

}  // namespace engine
