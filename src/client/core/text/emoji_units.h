#pragma once
// The game's "emoji" rule, on UTF-16 code units: every unit above 50000 and below 60000 (U+C351 to U+EA5F)
// counts. The decimal bounds are the rule, not the Unicode emoji blocks: both halves of every surrogate
// pair (so every character outside the basic plane), Hangul syllables from U+C351 on and private-use units
// up to U+EA5F fall in it; emoji inside the basic plane do not.

#include <string>
#include <string_view>

namespace hx {

constexpr bool IsEmojiUnit(char16_t unit) { return unit > 50000 && unit < 60000; }

// `text` (UTF-8) without its emoji units, the others kept in order.
std::string RemoveEmojiUnits(std::string_view text);

}  // namespace hx
