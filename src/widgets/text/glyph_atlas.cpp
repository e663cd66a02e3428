/*
 * Fills the glyph texture on demand. Get answers from glyphs_ when it can; on a miss it has the
 * face render a bitmap, copies the coverage into the texture at the pen, and stores the resulting
 * placement and texture coordinates. The pen moves right along a row and then on to the next row.
 * Nothing is moved or evicted, so coordinates already given out stay right.
 */
#include "widgets/text/glyph_atlas.h"

#include <algorithm>

#include "engine/assets/texture.h"
#include "engine/log/engine_log.h"
#include "widgets/text/font_face.h"

namespace widgets {

GlyphAtlas::GlyphAtlas(FontFace& face, int32_t pixelSize)
    : face_(face),
      pixelSize_(pixelSize),
      texture_(std::make_shared<engine::Texture2D>(face.name() + "@" + std::to_string(pixelSize),
                                                   engine::PixelImage(kSize, kSize, engine::Color32(255, 255, 255, 0)))) {}

GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph& GlyphAtlas::Get(char32_t codepoint) {
  auto it = glyphs_.find(codepoint);
  if (it != glyphs_.end()) return it->second;
  const GlyphBitmap& bitmap = face_.Render(codepoint, pixelSize_);
  AtlasGlyph glyph;
  glyph.left = bitmap.left;
  glyph.top = bitmap.top;
  glyph.width = bitmap.width;
  glyph.height = bitmap.height;
  if (bitmap.width > 0 && bitmap.height > 0) {
    // The extra pixel keeps neighbours apart. With penX_ at 1000, a glyph 30 wide gives 1031 >
    // 1024, so it starts a new row at x = 1, past the tallest glyph of the old row.
    if (penX_ + bitmap.width + 1 > kSize) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    if (penY_ + bitmap.height + 1 > kSize || bitmap.width + 2 > kSize) {
      if (!fullReported_) {
        engine::EngineLog::Error("glyph texture of " + face_.name() + " at " + std::to_string(pixelSize_) +
                                 " px is full; further glyphs are not drawn");
        fullReported_ = true;
      }
    } else {
      engine::PixelImage& image = texture_->mutablePixels();
      // The bitmap's first row is its top; the texture's rows count from the bottom.
      const int32_t topRow = kSize - 1 - penY_;
      for (int32_t y = 0; y < bitmap.height; ++y) {
        engine::Color32* row = image.row(topRow - y);
        for (int32_t x = 0; x < bitmap.width; ++x) {
          row[penX_ + x].a = bitmap.coverage[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)];
        }
      }
      const float s = 1.0f / kSize;
      glyph.u0 = static_cast<float>(penX_) * s;
      glyph.u1 = static_cast<float>(penX_ + bitmap.width) * s;
      // With penY_ = 1, topRow is 1022; a glyph 10 high fills rows 1022 to 1013, so v1 is
      // 1023/1024 and v0 is 1013/1024.
      glyph.v1 = static_cast<float>(topRow + 1) * s;
      glyph.v0 = static_cast<float>(topRow + 1 - bitmap.height) * s;
      glyph.present = true;
      penX_ += bitmap.width + 1;
      rowHeight_ = std::max(rowHeight_, bitmap.height);
    }
  }
  // Blank and unplaced glyphs are stored too, so they are not rendered again. References into an
  // unordered_map survive later insertions.
  return glyphs_.emplace(codepoint, glyph).first->second;
}

}  // namespace widgets
