/*
 * Decodes UTF-8 once, in a shared loop, and re-encodes each code point as clean UTF-8, UTF-16LE
 * bytes or ASCII. The three public functions differ only in the callback they pass, so they treat
 * ill-formed input alike: it is replaced, never reported.
 */
#include "client/shell/crypto/utf_text.h"


namespace TemplatePlugins::Utility::Crypto {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Calls emit(code point) for each scalar value; an ill-formed sequence is emitted as U+FFFD,
// consuming only its maximal valid prefix (the usual replacement practice).
template <typename Emit>
void DecodeUtf8(std::span<const uint8_t> s, Emit&& emit) {
  size_t i = 0;
  while (i < s.size()) {
    uint8_t b = s[i];
    if (b < 0x80) {
      emit(char32_t{b});
      ++i;
      continue;
    }
    int need;
    char32_t cp;
    // Bounds for the first continuation byte only. E0 and F0 raise the minimum to shut out
    // overlong forms, ED stops at 9F to exclude surrogates, and F4 stops at 8F to stay within
    // U+10FFFF.
    uint8_t lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) { need = 1; cp = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) {
      need = 2; cp = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3; cp = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;
    } else {
      emit(kReplacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= s.size() || s[j] < lo || s[j] > hi) { ok = false; break; }
      cp = (cp << 6) | (s[j] & 0x3F);
      lo = 0x80;
      hi = 0xBF;
    }
    emit(ok ? cp : kReplacement);
    // On failure j rests on the offending byte, which is then read again as a lead byte: E2 82 41
    // gives U+FFFD, then "A".
    i = j;
  }
}

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string UtfText::FromUtf8Lossy(std::span<const uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  DecodeUtf8(bytes, [&out](char32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  });
  return out;
}

std::vector<uint8_t> UtfText::ToUtf16Le(std::string_view text) {
  std::vector<uint8_t> out;
  // Enough for any input: no byte yields more than two output bytes.
  out.reserve(text.size() * 2);
  auto unit = [&out](char32_t u) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
  };
  DecodeUtf8(Bytes(text), [&unit](char32_t cp) {
    if (cp < 0x10000) {
      unit(cp);
    } else {
      // U+1F600 leaves F600, giving units D83D and DE00.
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
  DecodeUtf8(Bytes(text), [&out](char32_t cp) {
    // One question mark per UTF-16 unit, hence two above U+FFFF.
    if (cp < 0x80) out += static_cast<char>(cp);
    else out.append(cp >= 0x10000 ? "??" : "?");
  });
  return out;
}

}  // namespace TemplatePlugins::Utility::Crypto
