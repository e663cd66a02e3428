/*
 * Converts between UTF-8 bytes and code points: Decode walks the bytes once and hands each result
 * to a callback, and Append writes one code point as one to four bytes.
 */
#pragma once
// The one UTF-8 decoder and encoder, shared by the platform and the system. Ill-formed input is read the
// usual way: each maximal ill-formed subpart becomes one U+FFFD.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Calls emit(code point) for each scalar value of `s`.
template <typename Emit>
void Decode(std::span<const uint8_t> s, Emit&& emit) {
  size_t i = 0;
  while (i < s.size()) {
    const uint8_t b = s[i];
    if (b < 0x80) {
      emit(char32_t{b});
      ++i;
      continue;
    }
    int need;
    char32_t cp;
    // Range allowed for the next byte. Some lead bytes narrow it for the first byte after them;
    // the loop then widens it again.
    uint8_t lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1, cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2, cp = b & 0x0F;
      // After E0, a byte below A0 would make an overlong form; after ED, one above 9F would make a
      // surrogate.
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3, cp = b & 0x07;
      // After F0, a byte below 90 would be overlong; after F4, one above 8F would pass U+10FFFF.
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
      if (j >= s.size() || s[j] < lo || s[j] > hi) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[j] & 0x3F);
      lo = 0x80;
      hi = 0xBF;
    }
    emit(ok ? cp : kReplacement);
    // On a failure j stands on the byte that broke the sequence, which is read afresh: E2 82 41
    // gives one U+FFFD, then A.
    i = j;
  }
}

template <typename Emit>
void Decode(std::string_view s, Emit&& emit) {
  Decode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()), std::forward<Emit>(emit));
}

// Each byte after the first carries six bits: U+00FC splits into 3 and 3C, giving C3 BC.
inline void Append(std::string& out, char32_t cp) {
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
}

}  // namespace engine::utf8
