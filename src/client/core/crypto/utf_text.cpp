/*
 * Converts between UTF-8 and other text forms by running the input through one decoder, so each
 * function only decides how to write the code points it is handed.
 */
#include "client/core/crypto/utf_text.h"

#include "client/core/text/utf8.h"

namespace TemplatePlugins::Utility::Crypto {

std::string UtfText::FromUtf8Lossy(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  hx::utf8::Decode(bytes, [&out](char32_t cp) { hx::utf8::Append(out, cp); });
  return out;
}

std::vector<uint8_t> UtfText::ToUtf16Le(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() * 2);
  auto unit = [&out](char32_t u) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  };
  hx::utf8::Decode(text, [&unit](char32_t cp) {
    if (cp < 0x10000) {
      unit(cp);
    } else {
      // U+1F600 leaves 0xF600 here: the top ten bits, 0x3D, give the unit 0xD83D and the low ten,
      // 0x200, give 0xDE00.
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    }
  });
  return out;
}

std::string UtfText::ToAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  hx::utf8::Decode(text, [&out](char32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      out.append(cp >= 0x10000 ? "??" : "?");
    }
  });
  return out;
}

}  // namespace TemplatePlugins::Utility::Crypto
