/*
 * Both public calls go through one helper that puts the text between an opening colour tag and the
 * closing tag, so the rule for empty text has one home.
 */
#include "client/ui/labels/color_font_maker.h"

#include "client/core/text/composite_format.h"

namespace {

std::optional<std::string> Wrap(const char* format, const std::optional<std::string>& orig) {
  if (!orig || orig->empty()) return orig;
  return hx::FormatV(format, *orig);
}

}  // namespace

std::optional<std::string> ColorFontMaker::MakeRed(const std::optional<std::string>& orig) {
  return Wrap("[ff0000]{0}[-]", orig);
}

std::optional<std::string> ColorFontMaker::MakeGreen(const std::optional<std::string>& orig) {
  return Wrap("[00ff00]{0}[-]", orig);
}
