#pragma once
// A font face through FreeType: glyph advances for measuring and glyph coverage for drawing, per pixel
// size, cached. Faces come from a font file, from font bytes (a font asset), or the default: the path set
// with SetDefaultFontPath, else Debian's CJK-capable font. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace widgets {

class GlyphAtlas;

struct GlyphBitmap {
  int32_t left = 0;    // from the pen position to the bitmap's left edge
  int32_t top = 0;     // from the baseline up to the bitmap's top edge
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;  // rows from the top, width × height
};

class FontFace {
 public:
  // Debian's CJK font (package fonts-wqy-zenhei), used when no default path is set.
  static constexpr const char* kDebianCjkFont = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc";

  // Throw std::runtime_error naming the file (and the package for the default) when it cannot be read.
  static std::shared_ptr<FontFace> FromFile(const std::string& path);
  static std::shared_ptr<FontFace> FromMemory(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name);
  static std::shared_ptr<FontFace> Default();
  static void SetDefaultFontPath(std::string path);
  static void ResetStatics();

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& name() const { return name_; }
  bool HasGlyph(char32_t codepoint) const;
  // Pen advance in pixels at `pixelSize`.
  float Advance(char32_t codepoint, int32_t pixelSize);
  // Distance from the baseline to the top of the line (ascender) and the line's height, in pixels.
  float Ascender(int32_t pixelSize);
  float LineHeight(int32_t pixelSize);
  const GlyphBitmap& Render(char32_t codepoint, int32_t pixelSize);
  // The texture that holds this face's glyphs at `pixelSize`.
  GlyphAtlas& AtlasFor(int32_t pixelSize);

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl, std::string name);
  struct SizeCache {
    std::unordered_map<char32_t, float> advances;
    std::unordered_map<char32_t, GlyphBitmap> bitmaps;
    float ascender = 0;
    float lineHeight = 0;
    bool metrics = false;
    std::unique_ptr<GlyphAtlas> atlas;
  };
  SizeCache& CacheFor(int32_t pixelSize);
  void SelectSize(int32_t pixelSize);

  std::unique_ptr<Impl> impl_;
  std::string name_;
  std::map<int32_t, SizeCache> sizes_;
  int32_t selectedSize_ = -1;
};

}  // namespace widgets
