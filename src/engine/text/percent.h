#pragma once
// Percent escapes (%XX) of URLs and form fields: the one encoder and the one decoder.

#include <string>
#include <string_view>

namespace engine {

// Escapes every byte but letters, digits, "-._~" and the characters of `keep` (for example "/" in a path),
// with upper-case digits.
void AppendPercentEncoded(std::string& out, std::string_view text, std::string_view keep = {});
std::string PercentEncode(std::string_view text, std::string_view keep = {});

// Turns each "%XX" with two hex digits into its byte; a "%" without them stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace engine
