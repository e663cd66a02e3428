#pragma once
// Character classes of single UTF-16 code units, as the text validators need them.

#include <algorithm>
#include <span>

namespace hx {

struct UnitRange {
  char16_t first;
  char16_t last;
};

class UnicodeClasses {
 public:
  // General category Nd.
  static bool IsDecimalDigit(char16_t unit);
  // Nd, Nl or No.
  static bool IsNumber(char16_t unit);
  // A word character of the regular expressions: a letter, a non-spacing mark, Nd or Pc.
  static bool IsWordChar(char16_t unit);
  // A blank of the regular expressions: Zs, Zl, Zp, tab, line feed, vertical tab, form feed, CR, U+0085.
  static bool IsWhiteSpace(char16_t unit);

 private:
  template <size_t N>
  static bool InRanges(const UnitRange (&ranges)[N], char16_t unit) {
    const UnitRange* end = ranges + N;
    const UnitRange* it = std::upper_bound(ranges, end, unit, [](char16_t u, const UnitRange& r) { return u < r.first; });
    return it != ranges && unit <= (it - 1)->last;
  }
};

}  // namespace hx
