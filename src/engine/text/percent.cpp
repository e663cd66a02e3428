/*
 * Escapes and unescapes text byte by byte, so a UTF-8 character becomes one escape per byte. Both
 * directions use the hex helpers for the digits.
 */
#include "engine/text/percent.h"

#include "engine/text/hex.h"

namespace engine {

void AppendPercentEncoded(std::string& out, std::string_view text, std::string_view keep) {
  for (const unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_' || c == '~' || keep.find(static_cast<char>(c)) != std::string_view::npos;
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      hex::Append(out, c, hex::Case::Upper);
    }
  }
}

std::string PercentEncode(std::string_view text, std::string_view keep) {
  std::string out;
  out.reserve(text.size());
  AppendPercentEncoded(out, text, keep);
  return out;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: in "100%" the sign is at 3 and 5 < 4 fails, so it is
    // copied.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = hex::DigitValue(text[i + 1]);
      const int lo = hex::DigitValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        // Together with the loop's own step this passes the escape, so decoded bytes are not read
        // again: "%2541" gives "%41".
        i += 2;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace engine
