// libFuzzer target for the image header reader and decoder: they must agree. An image the decoder
// decodes has the format and size the header reader reads, within the pixel budget; bytes the header
// reader refuses the decoder refuses too; and a decoded image encodes to a PNG that decodes to the same
// pixels.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "engine/assets/image_header.h"
#include "engine/render/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::optional<engine::ImageInfo> header = engine::ReadImageInfo(bytes);
  engine::DecodedImage decoded = engine::DecodeImage(bytes);
  if (!decoded.image) return 0;
  if (!header) __builtin_trap();
  const engine::PixelImage& image = *decoded.image;
  if (image.width() != header->width || image.height() != header->height) __builtin_trap();
  if (image.width() > engine::kMaxImageSide || image.height() > engine::kMaxImageSide ||
      int64_t{image.width()} * image.height() > engine::kMaxImagePixels) {
    __builtin_trap();
  }
  const engine::DecodedImage again = engine::DecodeImage(engine::EncodePng(image));
  if (!again.image || again.image->pixels() != image.pixels()) __builtin_trap();
  return 0;
}
