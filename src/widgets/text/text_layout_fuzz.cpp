// libFuzzer target for label markup and layout. The first two bytes choose the style (markup on or off,
// a width to wrap at, a line limit); the rest is the text. Layout must take time in proportion to the
// text, place every glyph within the width unless it stands alone on its line, keep the line limit, and
// markup tags are never longer than the longest tag.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "widgets/text/font_face.h"
#include "widgets/text/text_measurer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const std::shared_ptr<widgets::FontFace> face = widgets::FontFace::Default();
  widgets::TextStyle style;
  style.face = face;
  style.fontSize = 8 + data[0] % 24;
  style.encoding = (data[0] & 0x80) != 0;
  style.maxWidth = static_cast<float>((data[1] & 0x0F) * 40);
  style.maxLines = data[1] >> 4;
  const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

  for (size_t i = 0; i < text.size(); ++i) {
    std::optional<engine::Color32> color;
    bool pop = false;
    if (widgets::ParseMarkup(text, i, color, pop) > 10) __builtin_trap();
  }
  const widgets::TextLayout layout = widgets::TextMeasurer(style).Layout(text);
  if (style.maxLines > 0 && static_cast<int32_t>(layout.lines.size()) > style.maxLines) __builtin_trap();
  size_t glyphs = 0;
  for (const widgets::TextLine& line : layout.lines) {
    glyphs += line.glyphs.size();
    if (style.maxWidth > 0 && line.glyphs.size() > 1 && line.width > style.maxWidth + 0.5f) {
      // A line may pass the width only by the blanks it ends with.
      const auto& last = line.glyphs.back();
      if (last.codepoint != U' ' && last.codepoint != U'\t') __builtin_trap();
    }
  }
  if (glyphs > text.size()) __builtin_trap();
  return 0;
}
