/*
 * Converts between bytes and Base64 text using one alphabet string for both directions. Encoding
 * indexes that string directly, while decoding uses a reverse table built from it at compile time,
 * so the two cannot drift apart. Both directions work through a 24-bit group: three bytes on one
 * side, four 6-bit symbols on the other. Decoding is strict about everything except white space
 * and reports each refusal through the same exception.
 */
#include "client/core/crypto/base64.h"

#include <array>
#include <stdexcept>

namespace TemplatePlugins::Utility::Crypto {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kPad = -2;
constexpr int8_t kSpace = -3;
// The three markers are negative so they cannot collide with the symbol values 0..63 held in the
// same table.
constexpr int8_t kBad = -1;

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = kBad;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  t['='] = kPad;
  t[' '] = t['\t'] = t['\r'] = t['\n'] = kSpace;
  return t;
}

constexpr std::array<int8_t, 256> kTable = MakeTable();

[[noreturn]] void Invalid() { throw std::invalid_argument("the input is not a valid Base64 text"); }

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> bytes) {
  std::string out;
  // Rounds up to whole quads: 4 bytes give (4 + 2) / 3 * 4 = 8 characters, so the string does not
  // grow while encoding.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing low bytes count as zero. The single byte 0x4D gives v = 0x4D0000, whose first
    // two 6-bit groups are 19 and 16, written as "TQ==".
    uint32_t v = uint32_t{bytes[i]} << 16;
    if (rest == 2) v |= uint32_t{bytes[i + 1]} << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::vector<uint8_t> Base64::Decode(std::string_view text) {
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  uint32_t acc = 0;
  int count = 0;    // symbols (data or padding) in the current quad
  int padding = 0;  // padding symbols seen; only allowed in the last quad
  for (char c : text) {
    int8_t v = kTable[static_cast<uint8_t>(c)];
    if (v == kSpace) continue;
    if (v == kBad) Invalid();
    if (v == kPad) {
      // Padding can only be the third or fourth symbol of a quad, because one symbol carries 6
      // bits, too few for a byte.
      if (count < 2) Invalid();
      ++padding;
    } else {
      if (padding > 0) Invalid();
      acc = (acc << 6) | static_cast<uint32_t>(v);
    }
    if (++count == 4) {
      // Moves the data bits to where a full quad would have them. For "TQ==" acc is 0x4D0, and the
      // shift by 12 makes it 0x4D0000, so the top byte is 0x4D.
      acc <<= 6 * padding;
      out.push_back(static_cast<uint8_t>(acc >> 16));
      if (padding < 2) out.push_back(static_cast<uint8_t>(acc >> 8));
      if (padding < 1) out.push_back(static_cast<uint8_t>(acc));
      acc = 0;
      count = 0;
      // After a padded quad any further symbol is rejected by the checks above.
    }
  }
  // A text that ends inside a quad is refused; empty or all-blank text leaves count at 0 and
  // decodes to no bytes.
  if (count != 0) Invalid();
  return out;
}

}  // namespace TemplatePlugins::Utility::Crypto
