#pragma once
// Numbers in table cells: blanks around them allowed, like the scripts' number parsing.

#include <cstdint>
#include <string_view>

class TableNumbers {
 public:
  // An optionally signed decimal integer. Throws CsvParseError when it is not one or does not fit.
  static int32_t ParseInt32(std::string_view text);
  // A decimal number with "." as the point, optional sign and exponent, narrowed to 32 bits.
  // Throws CsvParseError when it is not one.
  static float ParseFloat(std::string_view text);
};
