#pragma once
// The glyph texture of a dynamic font: the characters it has rendered so far. Rendering is only recorded;
// labels measure and draw from the font itself.

#include <cstddef>
#include <string_view>
#include <unordered_set>

namespace engine {

class FontTexture {
 public:
  void RequestCharactersInTexture(std::u32string_view characters) {
    for (char32_t c : characters) rendered_.insert(c);
  }
  bool HasCharacter(char32_t character) const { return rendered_.contains(character); }
  size_t characterCount() const { return rendered_.size(); }

 private:
  std::unordered_set<char32_t> rendered_;
};

}  // namespace engine
