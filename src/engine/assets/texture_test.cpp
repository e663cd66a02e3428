/*
 * Runs one partly overlapping ReadPixels into an RGBA32 and an RGB24 texture to check clipping and
 * alpha.
 */
#include "engine/assets/texture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextureTest, ReadPixelsCopiesTheOverlapAndAnRgbTextureReadsOpaque) {
  PixelImage source(4, 4, Color32(10, 20, 30, 0));
  source.row(3)[3] = Color32(200, 100, 50, 128);

  Texture2D rgba(3, 3, TextureFormat::RGBA32);
  // Source rows and columns 2 and 3 land on 0 and 1, so (3, 3) arrives at (1, 1); index 4 does not
  // exist.
  rgba.ReadPixels(source, 2, 2, 3, 3, 0, 0);
  EXPECT_EQ(rgba.pixels().row(1)[1], Color32(200, 100, 50, 128));
  EXPECT_EQ(rgba.pixels().row(0)[0], Color32(10, 20, 30, 0)) << "alpha as read";
  EXPECT_EQ(rgba.pixels().row(2)[2], Color32(0, 0, 0, 0)) << "outside the source: untouched";

  Texture2D rgb(3, 3, TextureFormat::RGB24);
  rgb.ReadPixels(source, 2, 2, 3, 3, 0, 0);
  EXPECT_EQ(rgb.pixels().row(1)[1], Color32(200, 100, 50, 255));
  EXPECT_EQ(rgb.pixels().row(0)[0], Color32(10, 20, 30, 255));
}

}  // namespace
}  // namespace engine
