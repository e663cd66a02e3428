/*
 * Cuts the header value at its first dash and first slash, reads the three pieces as numbers and
 * gives a range only when they agree with each other.
 */
#include "client/update/download/content_range.h"

#include "engine/text/decimal.h"

namespace {

// Digits only: the shared parser allows a sign and blanks, which a byte position never has.
std::optional<int64_t> Position(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return engine::ParseDecimal<int64_t>(text, "");
}

}  // namespace

std::optional<ContentRange> ParseContentRange(std::string_view value) {
  constexpr std::string_view kUnit = "bytes ";
  if (!value.starts_with(kUnit)) return std::nullopt;
  value.remove_prefix(kUnit.size());
  const size_t dash = value.find('-');
  const size_t slash = value.find('/');
  // The slash must follow the dash: for "5/10-100" the unsigned length `slash - dash - 1` below
  // would wrap around.
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return std::nullopt;
  const std::optional<int64_t> first = Position(value.substr(0, dash));
  const std::optional<int64_t> last = Position(value.substr(dash + 1, slash - dash - 1));
  if (!first || !last || *first > *last) return std::nullopt;
  ContentRange range{*first, *last, std::nullopt};
  const std::string_view totalText = value.substr(slash + 1);
  if (totalText == "*") return range;
  range.total = Position(totalText);
  // `last` is inclusive, so a total of 1000 allows 999 at most; a total that is not a number is
  // refused, not treated as unknown.
  if (!range.total || range.last >= *range.total) return std::nullopt;
  return range;
}
