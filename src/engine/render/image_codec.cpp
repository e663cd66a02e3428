#include "engine/render/image_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace engine {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::optional<ImageFormat> Sniff(std::span<const uint8_t> bytes) {
  if (bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0) {
    return ImageFormat::Png;
  }
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
  return std::nullopt;
}

DecodedImage DecodeFailure(std::string why) { return DecodedImage{std::nullopt, std::move(why)}; }

// libpng's simplified reader, freed however the read ends.
class PngRead {
 public:
  PngRead() {
    std::memset(&png_, 0, sizeof png_);
    png_.version = PNG_IMAGE_VERSION;
  }
  ~PngRead() { png_image_free(&png_); }
  PngRead(const PngRead&) = delete;
  PngRead& operator=(const PngRead&) = delete;

  // Reads the header (the chunks up to the image data); the message says why when it fails.
  bool Begin(std::span<const uint8_t> bytes) { return png_image_begin_read_from_memory(&png_, bytes.data(), bytes.size()) != 0; }
  png_image& image() { return png_; }
  std::string message() const { return std::string("PNG: ") + png_.message; }

 private:
  png_image png_;
};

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

// Warnings (stray bytes between markers, damaged data the library mends) do not stop the decoder, and
// hostile images are not worth a line on standard error each.
void OnJpegMessage(j_common_ptr, int) {}

// The colour spaces the decoder turns into RGB; libjpeg converts no other (CMYK, YCCK) to it.
bool ConvertibleToRgb(J_COLOR_SPACE space) { return space == JCS_GRAYSCALE || space == JCS_YCbCr || space == JCS_RGB; }

// The header and, when `out` is given, the pixels: one path for both, so the header reader accepts
// exactly what the decoder starts on. No C++ object with a destructor may live in this frame: an error
// jumps out of libjpeg.
bool ReadJpeg(std::span<const uint8_t> bytes, JpegError* error, ImageInfo* info, PixelImage* out,
              std::vector<uint8_t>* line) {
  jpeg_decompress_struct jpeg;
  jpeg.err = jpeg_std_error(&error->manager);
  error->manager.error_exit = OnJpegError;
  error->manager.emit_message = OnJpegMessage;
  if (setjmp(error->jump)) {
    jpeg_destroy_decompress(&jpeg);
    return false;
  }
  jpeg_create_decompress(&jpeg);
  jpeg_mem_src(&jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&jpeg, TRUE);
  if (!ImageSizeAcceptable(jpeg.image_width, jpeg.image_height)) {
    std::snprintf(error->message, sizeof error->message, "image size %ux%u out of range", jpeg.image_width,
                  jpeg.image_height);
    jpeg_destroy_decompress(&jpeg);
    return false;
  }
  if (!ConvertibleToRgb(jpeg.jpeg_color_space)) {
    std::snprintf(error->message, sizeof error->message, "colour space %d cannot be shown", jpeg.jpeg_color_space);
    jpeg_destroy_decompress(&jpeg);
    return false;
  }
  *info = ImageInfo{ImageFormat::Jpeg, static_cast<int32_t>(jpeg.image_width), static_cast<int32_t>(jpeg.image_height)};
  if (out == nullptr) {
    jpeg_destroy_decompress(&jpeg);
    return true;
  }
  jpeg.out_color_space = JCS_RGB;
  jpeg_start_decompress(&jpeg);
  *out = PixelImage(static_cast<int32_t>(jpeg.output_width), static_cast<int32_t>(jpeg.output_height));
  line->resize(static_cast<size_t>(jpeg.output_width) * 3);
  while (jpeg.output_scanline < jpeg.output_height) {
    JSAMPROW rowPointer = line->data();
    jpeg_read_scanlines(&jpeg, &rowPointer, 1);
    const int32_t y = out->height() - static_cast<int32_t>(jpeg.output_scanline);
    Color32* row = out->row(y);
    for (int32_t x = 0; x < out->width(); ++x) {
      const uint8_t* p = line->data() + static_cast<size_t>(x) * 3;
      row[x] = Color32(p[0], p[1], p[2], 255);
    }
  }
  jpeg_finish_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);
  return true;
}

// The header of a PNG, or why it is none.
std::optional<ImageInfo> PngInfo(PngRead& read, std::span<const uint8_t> bytes, std::string& why) {
  if (!read.Begin(bytes)) {
    why = read.message();
    return std::nullopt;
  }
  const png_image& png = read.image();
  if (!ImageSizeAcceptable(png.width, png.height)) {
    why = "PNG: image size " + std::to_string(png.width) + "x" + std::to_string(png.height) + " out of range";
    return std::nullopt;
  }
  return ImageInfo{ImageFormat::Png, static_cast<int32_t>(png.width), static_cast<int32_t>(png.height)};
}

DecodedImage DecodePng(std::span<const uint8_t> bytes) {
  PngRead read;
  std::string why;
  const std::optional<ImageInfo> info = PngInfo(read, bytes, why);
  if (!info) return DecodeFailure(std::move(why));
  png_image& png = read.image();
  png.format = PNG_FORMAT_RGBA;
  PixelImage image(info->width, info->height);
  // A negative stride writes the rows bottom-up, which is how the engine keeps them.
  const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels().data(), stride, nullptr)) return DecodeFailure(read.message());
  return DecodedImage{std::move(image), {}};
}

DecodedImage DecodeJpeg(std::span<const uint8_t> bytes) {
  PixelImage image;
  ImageInfo info{};
  JpegError error{};
  std::vector<uint8_t> line;
  if (!ReadJpeg(bytes, &error, &info, &image, &line)) return DecodeFailure(std::string("JPEG: ") + error.message);
  return DecodedImage{std::move(image), {}};
}

}  // namespace

std::optional<ImageInfo> ReadImageInfo(std::span<const uint8_t> bytes) {
  const std::optional<ImageFormat> format = Sniff(bytes);
  if (format == ImageFormat::Png) {
    PngRead read;
    std::string why;
    return PngInfo(read, bytes, why);
  }
  if (format == ImageFormat::Jpeg) {
    ImageInfo info{};
    JpegError error{};
    if (!ReadJpeg(bytes, &error, &info, nullptr, nullptr)) return std::nullopt;
    return info;
  }
  return std::nullopt;
}

DecodedImage DecodeImage(std::span<const uint8_t> bytes) {
  const std::optional<ImageFormat> format = Sniff(bytes);
  if (format == ImageFormat::Png) return DecodePng(bytes);
  if (format == ImageFormat::Jpeg) return DecodeJpeg(bytes);
  return DecodeFailure("not a PNG or JPEG image");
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
