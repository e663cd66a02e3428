#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TemplatePlugins::Utility::Crypto {

// Base64 with the standard alphabet and "=" padding, written without line breaks.
class Base64 {
 public:
  static std::string Encode(std::span<const uint8_t> bytes);
  // Skips white space (space, tab, CR, LF) anywhere in the text; anything else outside the
  // alphabet, misplaced padding or a length that is not a multiple of 4 throws std::invalid_argument.
  static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace TemplatePlugins::Utility::Crypto
