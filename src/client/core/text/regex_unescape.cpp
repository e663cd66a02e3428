/*
 * Turns the backslash escapes of a stored text into the characters they stand for. Apply walks the
 * bytes once: ordinary bytes collect in a plain buffer, and an escape first flushes that buffer
 * into the UTF-16 result, then adds its own unit. The finished units go back to UTF-8 in one step
 * at the end. A malformed escape ends the walk with an UnescapeError that quotes the whole text.
 */
#include "client/core/text/regex_unescape.h"

#include <cstdint>

#include "client/core/text/utf16_text.h"
#include "engine/text/hex.h"

namespace hx {

namespace {

bool IsWordAscii(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

[[noreturn]] void ThrowUnescapeError(std::string_view text, std::string_view why) {
  throw UnescapeError("parsing \"" + std::string(text) + "\" - " + std::string(why));
}

}  // namespace

std::string RegexUnescape::Apply(std::string_view text) {
  // A text with no backslash comes back byte for byte, without the trip through UTF-16 that
  // replaces invalid UTF-8.
  if (text.find('\\') == std::string_view::npos) return std::string(text);
  // Escapes produce UTF-16 units (\u may give surrogate halves that pair up), so build in UTF-16.
  std::u16string units;
  std::string plain;
  auto flushPlain = [&] {
    if (!plain.empty()) {
      units += Utf16Text::FromUtf8(plain);
      plain.clear();
    }
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      plain += c;
      continue;
    }
    // What came before the escape has to enter units first, or the output order would change.
    flushPlain();
    if (++i >= text.size()) ThrowUnescapeError(text, "Illegal \\ at end of pattern.");
    char e = text[i];
    char16_t unit = 0;
    switch (e) {
      case 'n': unit = u'\n'; break;
      case 'r': unit = u'\r'; break;
      case 't': unit = u'\t'; break;
      case 'f': unit = u'\f'; break;
      case 'v': unit = u'\v'; break;
      case 'a': unit = u'\a'; break;
      case 'b': unit = u'\b'; break;
      case 'e': unit = 0x1B; break;
      case 'x':
      case 'u': {
        const size_t digits = e == 'x' ? 2 : 4;
        // i stands on the x or u, so the last digit is at i + digits, which must lie inside the
        // text.
        if (i + digits >= text.size()) ThrowUnescapeError(text, "Insufficient hexadecimal digits.");
        uint32_t v = 0;
        for (size_t k = 1; k <= digits; ++k) {
          int h = engine::hex::DigitValue(text[i + k]);
          if (h < 0) ThrowUnescapeError(text, "Insufficient hexadecimal digits.");
          v = v * 16 + static_cast<uint32_t>(h);
        }
        i += digits;
        unit = static_cast<char16_t>(v);
        break;
      }
      case 'c': {
        if (i + 1 >= text.size()) ThrowUnescapeError(text, "Missing control character.");
        char l = text[++i];
        if (l >= 'a' && l <= 'z') l = static_cast<char>(l - 'a' + 'A');
        if (l < '@' || l > '_') ThrowUnescapeError(text, "Unrecognized control character.");
        unit = static_cast<char16_t>(l - '@');
        break;
      }
      default:
        if (e >= '0' && e <= '7') {
          uint32_t v = 0;
          size_t k = 0;
          // Takes at most three digits: \101 gives 65, \1234 gives 83 and leaves the 4 as plain
          // text, and \777 gives 511, cut to 255 by the mask below.
          while (k < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
            v = v * 8 + static_cast<uint32_t>(text[i] - '0');
            ++i, ++k;
          }
          // The digit loop stops one past its last digit, and the for loop steps forward again.
          --i;
          unit = static_cast<char16_t>(v & 0xFF);
        } else if (IsWordAscii(static_cast<unsigned char>(e))) {
          ThrowUnescapeError(text, std::string("Unrecognized escape sequence \\") + e + ".");
        } else {
          // The escaped character itself (may be the first byte of a multi-byte character).
          plain += e;
          continue;
        }
    }
    units += unit;
  }
  flushPlain();
  return Utf16Text::ToUtf8(units);
}

}  // namespace hx
