/*
 * Loads fonts through FreeType and caches, for each pixel size, the metrics, advances, glyph
 * bitmaps and a glyph atlas. Public calls clamp the size, fetch the cache for it and ask FreeType
 * only for what is missing. A face has one active size in FreeType that all caches share, so
 * SelectSize must come before each glyph load. The default face is made on first use and kept
 * until its path changes or the statics are reset.
 */
#include "widgets/text/font_face.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "widgets/text/glyph_atlas.h"

namespace widgets {
namespace {

// One FreeType library for the process. Every face holds it, so a face that a static keeps (the default
// one) is released before the library at exit, whatever the order of static destruction.
class Library {
 public:
  Library() {
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType could not be initialised");
  }
  ~Library() { FT_Done_FreeType(library_); }
  FT_Library get() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

std::shared_ptr<Library> TheLibrary() {
  static const auto library = std::make_shared<Library>();
  return library;
}

std::string g_defaultPath;
std::shared_ptr<FontFace> g_default;

constexpr int32_t kMaxPixelSize = 512;

// Sizes outside the range share the cache of the nearest limit: 0 becomes 1, and 1000 becomes 512.
int32_t ClampSize(int32_t size) { return std::clamp(size, 1, kMaxPixelSize); }

}  // namespace

struct FontFace::Impl {
  std::shared_ptr<Library> library = TheLibrary();
  std::shared_ptr<const std::vector<uint8_t>> bytes;  // FreeType reads from them for the face's life
  FT_Face face = nullptr;
  // The body runs before the members are destroyed, so the face is closed while its bytes and the
  // library still exist.
  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
  }
};

FontFace::FontFace(std::unique_ptr<Impl> impl, std::string name) : impl_(std::move(impl)), name_(std::move(name)) {}

// Defined here because the unique pointer needs the complete Impl to delete it.
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::FromMemory(std::shared_ptr<const std::vector<uint8_t>> bytes, std::string name) {
  if (!bytes || bytes->empty()) throw std::runtime_error("font '" + name + "' has no data");
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  if (FT_New_Memory_Face(impl->library->get(), impl->bytes->data(), static_cast<FT_Long>(impl->bytes->size()), 0, &impl->face) != 0) {
    // Kept null on failure so that the destructor of Impl, which runs as the exception leaves,
    // does not close a face that was never opened.
    impl->face = nullptr;
    throw std::runtime_error("font '" + name + "' is not a font FreeType can read");
  }
  // Glyphs are looked up by Unicode code point, so the matching character map has to be active.
  FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
  return std::shared_ptr<FontFace>(new FontFace(std::move(impl), std::move(name)));
}

std::shared_ptr<FontFace> FontFace::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("font file not found: " + path);
  auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return FromMemory(std::move(bytes), std::filesystem::path(path).filename().string());
}

std::shared_ptr<FontFace> FontFace::Default() {
  if (g_default) return g_default;
  const std::string path = g_defaultPath.empty() ? kDebianCjkFont : g_defaultPath;
  if (!std::filesystem::exists(path)) {
    throw std::runtime_error("font file not found: " + path +
                             (g_defaultPath.empty() ? " (install the Debian package fonts-wqy-zenhei, or set the UI font path)"
                                                    : ""));
  }
  // Stored only after loading succeeded; after an exception the next call tries again.
  g_default = FromFile(path);
  return g_default;
}

void FontFace::SetDefaultFontPath(std::string path) {
  g_defaultPath = std::move(path);
  // Dropping the cached face makes the next Default call load the new path. Holders of the old
  // face keep it alive and can go on using it.
  g_default.reset();
}

void FontFace::ResetStatics() {
  g_defaultPath.clear();
  g_default.reset();
}

void FontFace::SelectSize(int32_t pixelSize) {
  if (selectedSize_ == pixelSize) return;
  FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
  selectedSize_ = pixelSize;
}

FontFace::SizeCache& FontFace::CacheFor(int32_t pixelSize) {
  SizeCache& cache = sizes_[pixelSize];
  if (!cache.metrics) {
    SelectSize(pixelSize);
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    // FreeType gives these metrics in 64ths of a pixel: 1216 becomes 19.
    cache.ascender = static_cast<float>(m.ascender) / 64.0f;
    cache.lineHeight = static_cast<float>(m.height) / 64.0f;
    cache.metrics = true;
  }
  return cache;
}

// Index 0 is the font's missing-glyph entry. The lookup does not depend on the selected size.
bool FontFace::HasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(impl_->face, codepoint) != 0; }

float FontFace::Advance(char32_t codepoint, int32_t pixelSize) {
  pixelSize = ClampSize(pixelSize);
  SizeCache& cache = CacheFor(pixelSize);
  auto it = cache.advances.find(codepoint);
  if (it != cache.advances.end()) return it->second;
  // Needed even after CacheFor, which selects the size only when it first reads the metrics;
  // another size may have been active since.
  SelectSize(pixelSize);
  float advance = 0;
  if (FT_Load_Char(impl_->face, codepoint, FT_LOAD_DEFAULT) == 0) {
    advance = static_cast<float>(impl_->face->glyph->advance.x) / 64.0f;
  }
  // A failed load is stored as 0 too, so it is not tried again at every measurement.
  cache.advances.emplace(codepoint, advance);
  return advance;
}

float FontFace::Ascender(int32_t pixelSize) { return CacheFor(ClampSize(pixelSize)).ascender; }
float FontFace::LineHeight(int32_t pixelSize) { return CacheFor(ClampSize(pixelSize)).lineHeight; }

const GlyphBitmap& FontFace::Render(char32_t codepoint, int32_t pixelSize) {
  pixelSize = ClampSize(pixelSize);
  SizeCache& cache = CacheFor(pixelSize);
  auto it = cache.bitmaps.find(codepoint);
  if (it != cache.bitmaps.end()) return it->second;
  SelectSize(pixelSize);
  GlyphBitmap bitmap;
  if (FT_Load_Char(impl_->face, codepoint, FT_LOAD_RENDER) == 0) {
    const FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    bitmap.left = slot->bitmap_left;
    bitmap.top = slot->bitmap_top;
    bitmap.width = static_cast<int32_t>(b.width);
    bitmap.height = static_cast<int32_t>(b.rows);
    bitmap.coverage.resize(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height));
    for (int32_t y = 0; y < bitmap.height; ++y) {
      // Rows in FreeType's buffer may be padded, so they are stepped by pitch, while the copy is
      // packed to the glyph's width.
      const uint8_t* src = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
      for (int32_t x = 0; x < bitmap.width; ++x) {
        uint8_t v = 0;
        if (b.pixel_mode == FT_PIXEL_MODE_GRAY) {
          v = src[x];
        } else if (b.pixel_mode == FT_PIXEL_MODE_MONO) {
          // One bit per pixel, highest bit first: x = 10 reads byte 1 with mask 0x20. Set bits
          // become full coverage, 255.
          v = (src[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
        }
        bitmap.coverage[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)] = v;
      }
    }
    // An advance that was already measured stays, because emplace does not overwrite.
    cache.advances.emplace(codepoint, static_cast<float>(slot->advance.x) / 64.0f);
  }
  // An empty bitmap is cached as well, so blank glyphs and failed loads are rendered once.
  return cache.bitmaps.emplace(codepoint, std::move(bitmap)).first->second;
}

GlyphAtlas& FontFace::AtlasFor(int32_t pixelSize) {
  pixelSize = ClampSize(pixelSize);
  SizeCache& cache = CacheFor(pixelSize);
  if (!cache.atlas) cache.atlas = std::make_unique<GlyphAtlas>(*this, pixelSize);
  return *cache.atlas;
}

}  // namespace widgets
