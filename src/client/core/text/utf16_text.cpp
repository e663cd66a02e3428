/*
 * Carries text between UTF-8 and UTF-16, splitting code points above U+FFFF into surrogate pairs
 * one way and joining them the other.
 */
#include "client/core/text/utf16_text.h"

#include "client/core/text/utf8.h"

namespace hx {

std::u16string Utf16Text::FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  utf8::Decode(text, [&out](char32_t cp) {
    // U+1F600 less 0x10000 is 0xF600: the upper bits 0x3D give D83D, the low ten bits 0x200 give
    // DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  });
  return out;
}

std::string Utf16Text::ToUtf8(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      utf8::Append(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      // Skips the low half, which would otherwise come out again as U+FFFD.
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      utf8::Append(out, utf8::kReplacement);
    } else {
      utf8::Append(out, u);
    }
  }
  return out;
}

}  // namespace hx
