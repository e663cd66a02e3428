#pragma once
// UTF-8 <-> UTF-16 for the helpers that count or filter UTF-16 code units, as the scripts' texts do.

#include <string>
#include <string_view>

namespace hx {

class Utf16Text {
 public:
  // Each invalid UTF-8 sequence becomes U+FFFD.
  static std::u16string FromUtf8(std::string_view text);
  // A lone surrogate becomes U+FFFD.
  static std::string ToUtf8(std::u16string_view units);
};

}  // namespace hx
