#include "widgets/text/text_measurer.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/text/utf8.h"
#include "widgets/text/font_face.h"
#include "widgets/text/label.h"

namespace widgets {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseHex(std::string_view s, std::array<uint8_t, 4>& out, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const int hi = HexDigit(s[i * 2]), lo = HexDigit(s[i * 2 + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

bool IsBreakable(char32_t c) { return c == U' ' || c == U'\t'; }

// Scripts without blanks between words (CJK and the like) may break between any two characters.
bool BreaksAnywhere(char32_t c) { return c >= 0x2E80; }

}  // namespace

size_t ParseMarkup(const std::string& text, size_t i, std::optional<engine::Color32>& color, bool& pop) {
  color.reset();
  pop = false;
  if (i >= text.size() || text[i] != '[') return 0;
  // No tag is longer than "[rrggbbaa]": a ']' further on closes none, and not looking for one further keeps
  // a text of many '[' linear to read.
  constexpr size_t kLongestTag = 10;
  const size_t close = std::string_view(text).substr(i, kLongestTag).find(']');
  if (close == std::string_view::npos) return 0;
  const std::string_view tag(text.data() + i + 1, close - 1);
  if (tag == "-") {
    pop = true;
    return close + 1;
  }
  static constexpr std::string_view kStyles[] = {"b", "/b", "i", "/i", "u", "/u", "s", "/s", "sub", "/sub", "sup", "/sup", "c", "/c"};
  for (auto s : kStyles) {
    if (tag == s) return close + 1;
  }
  std::array<uint8_t, 4> rgba{0, 0, 0, 255};
  if ((tag.size() == 6 && ParseHex(tag, rgba, 3)) || (tag.size() == 8 && ParseHex(tag, rgba, 4))) {
    color = engine::Color32(rgba[0], rgba[1], rgba[2], rgba[3]);
    return close + 1;
  }
  return 0;
}

TextMeasurer TextMeasurer::For(Label& label) {
  TextStyle style = label.style();
  style.maxWidth = 0;
  style.maxLines = 0;
  return TextMeasurer(std::move(style));
}

TextLayout TextMeasurer::Layout(const std::string& text) const {
  TextLayout layout;
  if (!style_.face) return layout;
  FontFace& face = *style_.face;
  const int32_t size = std::max(1, style_.fontSize);

  // Markup first: code points with the colour in force.
  struct Char {
    char32_t cp;
    std::optional<engine::Color32> color;
  };
  std::vector<Char> chars;
  std::vector<engine::Color32> colorStack;
  size_t i = 0;
  while (i < text.size()) {
    if (style_.encoding && text[i] == '[') {
      std::optional<engine::Color32> color;
      bool pop = false;
      if (const size_t n = ParseMarkup(text, i, color, pop)) {
        if (pop && !colorStack.empty()) colorStack.pop_back();
        if (color) colorStack.push_back(*color);
        i += n;
        continue;
      }
    }
    // One code point.
    size_t len = 1;
    const auto b = static_cast<uint8_t>(text[i]);
    if (b >= 0xF0) len = 4;
    else if (b >= 0xE0) len = 3;
    else if (b >= 0xC0) len = 2;
    len = std::min(len, text.size() - i);
    std::optional<engine::Color32> current;
    if (!colorStack.empty()) current = colorStack.back();
    engine::utf8::Decode(std::string_view(text.data() + i, len), [&](char32_t cp) { chars.push_back({cp, current}); });
    i += len;
  }

  // Lines.
  TextLine line;
  // The last place a line may break: glyphs before `keep` stay, those from `resume` on move down.
  int keep = -1, resume = -1;
  auto finish = [&](TextLine& l) {
    l.width = 0;
    for (const auto& g : l.glyphs) l.width = std::max(l.width, g.x + g.advance);
    layout.lines.push_back(std::move(l));
    l = TextLine{};
  };
  float penX = 0;
  for (const Char& c : chars) {
    if (c.cp == U'\n') {
      finish(line);
      penX = 0;
      keep = resume = -1;
      continue;
    }
    if (c.cp == U'\r') continue;
    const float advance = face.Advance(c.cp, size);
    const float start = line.glyphs.empty() ? 0 : penX + style_.spacingX;
    if (style_.maxWidth > 0 && !line.glyphs.empty() && start + advance > style_.maxWidth && !IsBreakable(c.cp)) {
      TextLine next;
      if (keep >= 0 && !BreaksAnywhere(c.cp)) {
        // Move the word after the last break to the next line.
        next.glyphs.assign(line.glyphs.begin() + resume, line.glyphs.end());
        line.glyphs.resize(static_cast<size_t>(keep));
        const float shift = next.glyphs.empty() ? 0 : next.glyphs.front().x;
        for (auto& g : next.glyphs) g.x -= shift;
      }
      finish(line);
      line = std::move(next);
      penX = line.glyphs.empty() ? 0 : line.glyphs.back().x + line.glyphs.back().advance;
      keep = resume = -1;
      // The word moved down and this glyph may not fit together either: the word keeps the line alone.
      if (!line.glyphs.empty() && penX + style_.spacingX + advance > style_.maxWidth) {
        finish(line);
        penX = 0;
      }
    }
    const float x = line.glyphs.empty() ? 0 : penX + style_.spacingX;
    const int index = static_cast<int>(line.glyphs.size());
    if (IsBreakable(c.cp)) {
      keep = index;  // the blank itself is dropped at a break
      resume = index + 1;
    } else if (BreaksAnywhere(c.cp)) {
      keep = resume = index + 1;
    }
    line.glyphs.push_back(PlacedGlyph{c.cp, x, advance, c.color});
    penX = x + advance;
  }
  finish(line);

  if (style_.maxLines > 0 && static_cast<int32_t>(layout.lines.size()) > style_.maxLines) {
    layout.lines.resize(static_cast<size_t>(style_.maxLines));
    layout.truncated = true;
  }
  float width = 0;
  for (size_t n = 0; n < layout.lines.size(); ++n) {
    width = std::max(width, layout.lines[n].width);
    if (n > 0) layout.text += '\n';
    for (const auto& g : layout.lines[n].glyphs) engine::utf8::Append(layout.text, g.codepoint);
  }
  const auto lines = static_cast<float>(layout.lines.size());
  layout.size = {width, lines * static_cast<float>(size) + std::max(0.0f, lines - 1) * style_.spacingY};
  return layout;
}

}  // namespace widgets
