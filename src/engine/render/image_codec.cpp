#include "engine/render/image_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace engine {
namespace {

DecodedImage Fail(std::string why) { return DecodedImage{std::nullopt, std::move(why)}; }

DecodedImage DecodePng(std::span<const uint8_t> bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
    return Fail(std::string("PNG: ") + png.message);
  }
  if (!ImageSizeAcceptable(png.width, png.height)) {
    png_image_free(&png);
    return Fail("PNG: image size out of range");
  }
  png.format = PNG_FORMAT_RGBA;
  PixelImage image(static_cast<int32_t>(png.width), static_cast<int32_t>(png.height));
  // A negative stride writes the rows bottom-up, which is how the engine keeps them.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels().data(), stride, nullptr)) {
    std::string why = std::string("PNG: ") + png.message;
    png_image_free(&png);
    return Fail(std::move(why));
  }
  return DecodedImage{std::move(image), {}};
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// No C++ object with a destructor may live in this frame: a decoding error jumps out of libjpeg.
bool DecodeJpegInto(std::span<const uint8_t> bytes, PixelImage* out, JpegError* error, std::vector<uint8_t>* line) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&error->manager);
  error->manager.error_exit = OnJpegError;
  if (setjmp(error->jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  if (!ImageSizeAcceptable(info.image_width, info.image_height)) {
    std::snprintf(error->message, sizeof error->message, "image size out of range");
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  *out = PixelImage(static_cast<int32_t>(info.output_width), static_cast<int32_t>(info.output_height));
  line->resize(static_cast<size_t>(info.output_width) * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW rowPointer = line->data();
    jpeg_read_scanlines(&info, &rowPointer, 1);
    const int32_t y = out->height() - static_cast<int32_t>(info.output_scanline);
    Color32* row = out->row(y);
    for (int32_t x = 0; x < out->width(); ++x) {
      const uint8_t* p = line->data() + static_cast<size_t>(x) * 3;
      row[x] = Color32(p[0], p[1], p[2], 255);
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

DecodedImage DecodeJpeg(std::span<const uint8_t> bytes) {
  PixelImage image;
  JpegError error{};
  std::vector<uint8_t> line;
  if (!DecodeJpegInto(bytes, &image, &error, &line)) return Fail(std::string("JPEG: ") + error.message);
  return DecodedImage{std::move(image), {}};
}

}  // namespace

DecodedImage DecodeImage(std::span<const uint8_t> bytes) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), kPng, 4) == 0) return DecodePng(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return DecodeJpeg(bytes);
  return Fail("not a PNG or JPEG image");
}

std::vector<uint8_t> EncodePng(const PixelImage& image) {
  if (image.empty()) throw std::runtime_error("PNG: cannot encode an empty image");
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width());
  png.height = static_cast<png_uint_32>(image.height());
  png.format = PNG_FORMAT_RGBA;
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
  png_alloc_size_t size = 0;
  if (!png_image_write_get_memory_size(png, size, 0, image.pixels().data(), stride, nullptr)) {
    throw std::runtime_error(std::string("PNG: ") + png.message);
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels().data(), stride, nullptr)) {
    throw std::runtime_error(std::string("PNG: ") + png.message);
  }
  out.resize(size);
  return out;
}

}  // namespace engine
