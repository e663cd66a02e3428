#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TemplatePlugins::Utility::Crypto {

// The text conversions the ciphers and digests need; texts are UTF-8 everywhere else.
class UtfText {
 public:
  // Bytes read as UTF-8, each invalid sequence (maximal subpart) replaced by U+FFFD.
  static std::string FromUtf8Lossy(std::span<const uint8_t> bytes);
  // UTF-16 little-endian units of the text, no byte-order mark (invalid input as U+FFFD).
  static std::vector<uint8_t> ToUtf16Le(std::string_view text);
  // One byte per UTF-16 unit: the unit itself when below 0x80, "?" otherwise.
  static std::string ToAscii(std::string_view text);
};

}  // namespace TemplatePlugins::Utility::Crypto
