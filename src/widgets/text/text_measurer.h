#pragma once
// The toolkit's text layout: breaks a text into lines within a width (at blanks where it can, anywhere in
// runs of CJK or unbroken text), reads the colour markup "[rrggbb]", "[rrggbbaa]" and "[-]", and measures
// the result with the face's real glyph advances. A line is `fontSize` high, lines are `spacingY` apart and
// glyphs `spacingX` apart.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/pixel_image.h"

namespace widgets {

class FontFace;
class Label;

struct TextStyle {
  std::shared_ptr<FontFace> face;
  int32_t fontSize = 16;
  float spacingX = 0;
  float spacingY = 0;
  bool encoding = true;     // read colour markup
  float maxWidth = 0;       // 0: no wrapping
  int32_t maxLines = 0;     // 0: no limit
};

struct PlacedGlyph {
  char32_t codepoint = 0;
  float x = 0;  // pen position within its line
  float advance = 0;
  std::optional<engine::Color32> color;  // from markup
};

struct TextLine {
  std::vector<PlacedGlyph> glyphs;
  float width = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  engine::Vector2 size;     // printed width and height
  std::string text;         // the lines joined by "\n", markup removed
  bool truncated = false;   // lines were dropped by maxLines
};

class TextMeasurer {
 public:
  explicit TextMeasurer(TextStyle style) : style_(std::move(style)) {}
  // Set up from a label: its face, final font size, spacing and markup switch (no width limit).
  static TextMeasurer For(Label& label);

  TextLayout Layout(const std::string& text) const;
  engine::Vector2 CalculatePrintedSize(const std::string& text) const { return Layout(text).size; }
  const TextStyle& style() const { return style_; }

 private:
  TextStyle style_;
};

// Reads one markup tag at text[i] ("[rrggbb]", "[rrggbbaa]", "[-]", or a style tag such as "[b]");
// returns its length, 0 when there is none. `color` gets the colour, or nothing for "[-]" and style tags.
size_t ParseMarkup(const std::string& text, size_t i, std::optional<engine::Color32>& color, bool& pop);

}  // namespace widgets
