/*
 * Filters the text as UTF-16 units and converts back; all surrogates match, so no lone half is
 * kept.
 */
#include "client/core/text/emoji_units.h"

#include "client/core/text/utf16_text.h"

namespace hx {

std::string RemoveEmojiUnits(std::string_view text) {
  std::u16string kept;
  for (char16_t unit : Utf16Text::FromUtf8(text)) {
    if (!IsEmojiUnit(unit)) kept += unit;
  }
  return Utf16Text::ToUtf8(kept);
}

}  // namespace hx
