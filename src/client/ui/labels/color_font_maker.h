#pragma once
// Wraps a text in the toolkit's red or green colour markup.

#include <optional>
#include <string>

class ColorFontMaker {
 public:
  // An absent or empty text comes back as it is; any other as "[ff0000]{0}[-]" / "[00ff00]{0}[-]".
  static std::optional<std::string> MakeRed(const std::optional<std::string>& orig);
  static std::optional<std::string> MakeGreen(const std::optional<std::string>& orig);
};
