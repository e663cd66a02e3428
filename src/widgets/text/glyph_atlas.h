#pragma once
// The glyphs of one face at one pixel size, packed into a texture in rows as they are first drawn: white
// pixels whose alpha is the glyph's coverage, so the vertex colour tints them. The texture has a fixed
// size; a glyph that no longer fits is drawn as nothing and reported once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {
class Texture2D;
}

namespace widgets {

class FontFace;

struct AtlasGlyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates
  int32_t left = 0, top = 0, width = 0, height = 0;  // placement against the pen and baseline, in pixels
  bool present = false;  // false: nothing to draw (a blank, or no room)
};

class GlyphAtlas {
 public:
  static constexpr int32_t kSize = 1024;

  GlyphAtlas(FontFace& face, int32_t pixelSize);
  ~GlyphAtlas();

  // The glyph, drawn into the texture on first use.
  const AtlasGlyph& Get(char32_t codepoint);
  bool Has(char32_t codepoint) const { return glyphs_.contains(codepoint); }
  size_t glyphCount() const { return glyphs_.size(); }
  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }

 private:
  FontFace& face_;
  int32_t pixelSize_;
  std::shared_ptr<engine::Texture2D> texture_;
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
  int32_t penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool fullReported_ = false;
};

}  // namespace widgets
