/*
 * Checks that pixels survive a trip through the PNG encoder and decoder, that a JPEG decodes to
 * about its source colour, and that ReadImageInfo and DecodeImage agree on which headers they
 * accept. The inputs are made in memory: SolidJpeg runs libjpeg's encoder, and the helpers after
 * it patch or lengthen its output, or build a PNG with a claimed size. Several tests pass the same
 * bytes on to Texture2D, which can be created from a good header and still fail later, when its
 * pixels are needed. The last test covers the size limits without encoded data.
 */
#include "engine/render/image_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

#include "engine/assets/asset_error.h"
#include "engine/assets/texture.h"
#include "engine/render/png_test_util.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {

TEST(ImageCodecTest, PngRoundTripKeepsPixelsAndRowOrder) {
  // The fill has alpha 40, so a codec path that premultiplied colour by alpha would change the
  // values. The two marked corners reveal a row flip made by only one of encoder and decoder.
  PixelImage image(3, 2, {10, 20, 30, 40});
  image.Set(0, 0, {255, 0, 0, 255});    // bottom-left
  image.Set(2, 1, {0, 0, 255, 128});    // top-right
  const std::vector<uint8_t> png = EncodePng(image);
  const DecodedImage decoded = DecodeImage(png);
  ASSERT_TRUE(decoded.image) << decoded.error;
  EXPECT_EQ(decoded.image->pixels(), image.pixels());

  // Loading the bytes as a texture decodes them on first use; changes and re-encoding keep them.
  auto texture = Texture2D::FromEncoded("t", png);
  EXPECT_EQ(texture->GetPixel(0, 0), (Color{1, 0, 0, 1}));
  texture->SetPixel(1, 1, {0, 1, 0, 1});
  Texture2D copy(1, 1);
  ASSERT_TRUE(copy.LoadImage(texture->EncodeToPNG()));
  EXPECT_EQ(copy.width(), 3);
  EXPECT_EQ(copy.pixels().Get(1, 1), Color32(0, 255, 0, 255));
  // Three bytes match neither signature, so loading returns false and must leave the earlier 3 x 2
  // image in place.
  EXPECT_FALSE(copy.LoadImage(std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(copy.width(), 3);  // unchanged
}

// A real JPEG of a solid colour, made with the library's encoder (four components: CMYK).
std::vector<uint8_t> SolidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b, bool cmyk = false) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates the buffer and stores its address and length here; both are final only
  // after jpeg_finish_compress, and the buffer is the caller's to free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  const int components = cmyk ? 4 : 3;
  info.input_components = components;
  info.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One row serves for the whole image, since each scanline is the same; jpeg_write_scanlines
  // advances next_scanline, which ends the loop.
  std::vector<uint8_t> row(static_cast<size_t>(width) * components);
  for (int x = 0; x < width; ++x) {
    const uint8_t values[4] = {r, g, b, 0};
    std::copy(values, values + components, row.begin() + x * components);
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

TEST(ImageCodecTest, JpegDecodesAndBadBytesAreReported) {
  const std::vector<uint8_t> jpeg = SolidJpeg(16, 8, 200, 40, 10);
  const DecodedImage decoded = DecodeImage(jpeg);
  ASSERT_TRUE(decoded.image) << decoded.error;
  EXPECT_EQ(decoded.image->width(), 16);
  EXPECT_EQ(decoded.image->height(), 8);
  const Color32 c = decoded.image->Get(3, 5);
  // JPEG is lossy even at quality 100, hence the tolerance of 3. It carries no alpha, so the
  // decoder's 255 is exact.
  EXPECT_NEAR(c.r, 200, 3);
  EXPECT_NEAR(c.g, 40, 3);
  EXPECT_EQ(c.a, 255);

  // Forty bytes hold the start marker and the APP0 segment but stop before the frame header, so no
  // image size can be read.
  std::vector<uint8_t> truncated(jpeg.begin(), jpeg.begin() + 40);
  EXPECT_FALSE(DecodeImage(truncated).image);
  // Six bytes are shorter than the eight-byte PNG signature, so this is refused before libpng sees
  // it.
  EXPECT_FALSE(DecodeImage(std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 0}).image);
  const auto info = ReadImageInfo(jpeg);
  ASSERT_TRUE(info);
  // Pairs a valid header with undecodable bytes: construction succeeds, and the failure surfaces
  // as AssetError only when pixels() decodes them.
  auto broken = std::make_shared<Texture2D>("broken", *info, std::vector<uint8_t>{0x89, 'P', 'N', 'G', 1});
  EXPECT_THROW(broken->pixels(), AssetError);
  EXPECT_THROW(EncodePng(PixelImage()), std::runtime_error);
}

// A PNG whose header claims width x height over no image data: what a decompression bomb looks like up
// to the point where its pixels would be decoded.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height) { return testing::BlankPng(width, height, 8, 6, false); }

// The JPEG with its frame header claiming width x height.
std::vector<uint8_t> JpegClaiming(std::vector<uint8_t> jpeg, uint16_t width, uint16_t height) {
  // Starts after the two-byte start marker; the bound keeps the furthest patched byte, i + 8,
  // inside the data.
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      // After the marker come two length bytes and one precision byte, then height before width,
      // both high byte first. A height of 4097 is written as 0x10, 0x01.
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// The JPEG with `extra` inserted before its second marker (the first after the APP0 segment).
std::vector<uint8_t> JpegWithBytesBeforeSecondMarker(std::vector<uint8_t> jpeg, std::vector<uint8_t> extra) {
  // The length at bytes 4 and 5 counts itself but not the marker, so the segment ends at 4 +
  // length: a length of 16 gives offset 20.
  const size_t app0End = 4 + ((size_t{jpeg[4]} << 8) | jpeg[5]);
  jpeg.insert(jpeg.begin() + static_cast<std::ptrdiff_t>(app0End), extra.begin(), extra.end());
  return jpeg;
}

TEST(ImageCodecTest, TheHeaderReaderAcceptsExactlyWhatTheDecoderStartsOn) {
  const std::vector<uint8_t> jpeg = SolidJpeg(12, 9, 10, 200, 30);
  const std::vector<uint8_t> png = EncodePng(PixelImage(5, 3, {1, 2, 3, 4}));
  std::vector<uint8_t> cutPng = png;
  // Twenty bytes are the signature, the first chunk's length and type, and the width; the height
  // is cut off.
  cutPng.resize(20);
  struct Case {
    const char* label;
    std::vector<uint8_t> bytes;
    bool image;
    int32_t width, height;
  };
  // The limits are probed from both sides: 4096 x 4096 is exactly 16,777,216 pixels and passes,
  // while one more row fails on the pixel count although both sides are allowed. 16385 x 8 has few
  // pixels but one side too long.
  const Case cases[] = {
      {"PNG", png, true, 5, 3},
      {"JPEG", jpeg, true, 12, 9},
      // The decoder skips what stands between markers; the header reader once refused it.
      {"JPEG with a stray byte between markers", JpegWithBytesBeforeSecondMarker(jpeg, {0x00}), true, 12, 9},
      {"JPEG with fill bytes before a marker", JpegWithBytesBeforeSecondMarker(jpeg, {0xFF, 0xFF}), true, 12, 9},
      {"JPEG of 4096 x 4096, the pixel budget", JpegClaiming(jpeg, 4096, 4096), true, 4096, 4096},
      {"JPEG over the pixel budget", JpegClaiming(jpeg, 4096, 4097), false, 0, 0},
      {"JPEG over the side limit", JpegClaiming(jpeg, 16385, 8), false, 0, 0},
      {"JPEG of zero height", JpegClaiming(jpeg, 12, 0), false, 0, 0},
      {"CMYK JPEG, which is not turned into RGB", SolidJpeg(4, 4, 1, 2, 3, true), false, 0, 0},
      {"JPEG cut in its header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 30), false, 0, 0},
      {"PNG over the pixel budget", PngClaiming(8192, 4096), false, 0, 0},
      {"PNG over the side limit", PngClaiming(20000, 1), false, 0, 0},
      {"PNG cut in its header", cutPng, false, 0, 0},
      {"PNG signature only", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, false, 0, 0},
      {"text", {'h', 'e', 'l', 'l', 'o'}, false, 0, 0},
      {"nothing", {}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<ImageInfo> header = ReadImageInfo(c.bytes);
    ASSERT_EQ(header.has_value(), c.image);
    // A refused header must stop all three entry points; FromEncoded throws at once instead of
    // waiting for the first pixel access.
    if (!c.image) {
      EXPECT_FALSE(DecodeImage(c.bytes).image);
      EXPECT_THROW(Texture2D::FromEncoded("t", c.bytes), AssetError);
      continue;
    }
    EXPECT_EQ(header->width, c.width);
    EXPECT_EQ(header->height, c.height);
    if (c.width * c.height > 1000) continue;  // a patched header over data for a small image
    const DecodedImage decoded = DecodeImage(c.bytes);
    ASSERT_TRUE(decoded.image) << decoded.error;
    EXPECT_EQ(decoded.image->width(), c.width);
    EXPECT_EQ(decoded.image->height(), c.height);
  }
  // This PNG has no image data, so finding the size in the message shows that the size check
  // answered first, not a later read error.
  EXPECT_NE(DecodeImage(PngClaiming(8192, 4096)).error.find("8192x4096 out of range"), std::string::npos);
}

// A size that a script or a file names is checked before any pixel memory is taken.
TEST(ImageCodecTest, ImagesBeyondTheSizeBoundsAreRefusedBeforeTheirPixels) {
  EXPECT_THROW(Texture2D(kMaxImageSide + 1, 1), std::length_error);
  EXPECT_THROW(Texture2D(std::numeric_limits<int32_t>::max(), 1), std::length_error);
  // 16384 x 16384 is 268,435,456 pixels, sixteen times the budget, though each side alone is
  // allowed.
  EXPECT_THROW(Texture2D(kMaxImageSide, kMaxImageSide), std::length_error);  // beyond the pixel count
  EXPECT_THROW(RenderTexture(1, std::numeric_limits<int32_t>::max()), std::length_error);
  EXPECT_EQ(Texture2D(kMaxImageSide, 1).width(), kMaxImageSide);
  // A negative side is clamped to 0 and gives an empty image; it does not throw.
  EXPECT_EQ(PixelImage(-5, 3).width(), 0);
}

}  // namespace
}  // namespace engine
