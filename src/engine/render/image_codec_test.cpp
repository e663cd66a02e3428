#include "engine/render/image_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <jpeglib.h>

#include "engine/assets/asset_error.h"
#include "engine/assets/texture.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {

TEST(ImageCodecTest, PngRoundTripKeepsPixelsAndRowOrder) {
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
  EXPECT_FALSE(copy.LoadImage(std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(copy.width(), 3);  // unchanged
}

// A real JPEG of a solid colour, made with the library's encoder.
std::vector<uint8_t> SolidJpeg(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int x = 0; x < width; ++x) {
    row[static_cast<size_t>(x) * 3] = r;
    row[static_cast<size_t>(x) * 3 + 1] = g;
    row[static_cast<size_t>(x) * 3 + 2] = b;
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
  EXPECT_NEAR(c.r, 200, 3);
  EXPECT_NEAR(c.g, 40, 3);
  EXPECT_EQ(c.a, 255);

  std::vector<uint8_t> truncated(jpeg.begin(), jpeg.begin() + 40);
  EXPECT_FALSE(DecodeImage(truncated).image);
  EXPECT_FALSE(DecodeImage(std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 0}).image);
  const auto info = ReadImageInfo(jpeg);
  auto broken = std::make_shared<Texture2D>("broken", *info, std::vector<uint8_t>{0x89, 'P', 'N', 'G', 1});
  EXPECT_THROW(broken->pixels(), AssetError);
  EXPECT_THROW(EncodePng(PixelImage()), std::runtime_error);
}

// A size that a script or a file names is checked before any pixel memory is taken.
TEST(ImageCodecTest, ImagesBeyondTheSizeBoundsAreRefusedBeforeTheirPixels) {
  EXPECT_THROW(Texture2D(kMaxImageSide + 1, 1), std::length_error);
  EXPECT_THROW(Texture2D(std::numeric_limits<int32_t>::max(), 1), std::length_error);
  EXPECT_THROW(Texture2D(kMaxImageSide, kMaxImageSide), std::length_error);  // beyond the pixel count
  EXPECT_THROW(RenderTexture(1, std::numeric_limits<int32_t>::max()), std::length_error);
  EXPECT_EQ(Texture2D(kMaxImageSide, 1).width(), kMaxImageSide);
  EXPECT_EQ(PixelImage(-5, 3).width(), 0);
}

}  // namespace
}  // namespace engine
