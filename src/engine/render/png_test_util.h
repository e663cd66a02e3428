#pragma once
// Test-only: PNGs made chunk by chunk, CRCs included, so a test can write what no encoder would: a header
// that claims a size its data does not hold, or a few kilobytes of compressed nothing.

#include <cstdint>
#include <vector>

#include <zlib.h>

namespace engine::testing {

inline void AppendPngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  auto be32 = [&png](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(v >> shift));
  };
  be32(static_cast<uint32_t>(data.size()));
  const size_t typeAt = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  be32(static_cast<uint32_t>(crc32(0, png.data() + typeAt, static_cast<uInt>(png.size() - typeAt))));
}

// width x height pixels of `bitDepth` bits a channel, grey (colour type 0) or RGBA (6). With `rows` the
// image data holds every row, all 0; without, it is an empty stream that decodes to nothing.
inline std::vector<uint8_t> BlankPng(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colourType, bool rows) {
  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  for (uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(v >> shift));
  }
  header.insert(header.end(), {bitDepth, colourType, 0, 0, 0});
  AppendPngChunk(png, "IHDR", header);
  std::vector<uint8_t> raw;
  if (rows) {
    const uint64_t bitsPerPixel = uint64_t{bitDepth} * (colourType == 6 ? 4 : 1);
    raw.assign(static_cast<size_t>(height * (1 + (width * bitsPerPixel + 7) / 8)), 0);
  }
  std::vector<uint8_t> packed(compressBound(static_cast<uLong>(raw.size())));
  uLongf packedSize = static_cast<uLongf>(packed.size());
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
  packed.resize(packedSize);
  AppendPngChunk(png, "IDAT", packed);
  AppendPngChunk(png, "IEND", {});
  return png;
}

}  // namespace engine::testing
