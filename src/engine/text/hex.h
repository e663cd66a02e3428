#pragma once
// Hexadecimal text: the one encoder and the one digit decoder of every layer (digests, ids, escapes, dumps).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine::hex {

enum class Case { Lower, Upper };

inline constexpr char Digit(unsigned value, Case letters = Case::Lower) {
  return (letters == Case::Upper ? "0123456789ABCDEF" : "0123456789abcdef")[value & 15];
}

// Two digits, high half first.
inline void Append(std::string& out, uint8_t byte, Case letters = Case::Lower) {
  out.push_back(Digit(byte >> 4, letters));
  out.push_back(Digit(byte & 15, letters));
}

std::string Encode(std::span<const uint8_t> bytes, Case letters = Case::Lower);
std::string Encode(std::string_view bytes, Case letters = Case::Lower);

// The value of one hex digit of either case, or -1.
inline constexpr int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace engine::hex
