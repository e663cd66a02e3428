/*
 * Converts table cells to 32-bit integers and floats, throwing CsvParseError instead of giving a
 * default. Both parsers trim blanks, take off one sign and work on the magnitude, applying the
 * sign at the end. Integers have a short path for plain digits in front of the general one.
 */
#include "client/resources/tables/table_numbers.h"

#include <charconv>
#include <limits>
#include <string>

#include "client/resources/tables/csv_read_error.h"

namespace {

// Returns a view into the caller's text. Blanks between digits stay, so "1 2" is still refused.
std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

[[noreturn]] void NotANumber(std::string_view text) {
  throw CsvParseError("Input string was not in a correct format: \"" + std::string(text) + "\"");
}

}  // namespace

int32_t TableNumbers::ParseInt32(std::string_view text) {
  // Most keys are a few plain digits.
  if (!text.empty() && text.size() <= 9) {
    uint32_t value = 0;  // nine digits always fit; other bytes only wrap it harmlessly
    bool plain = true;
    for (char c : text) {
      plain = plain && c >= '0' && c <= '9';
      value = value * 10 + static_cast<uint32_t>(static_cast<uint8_t>(c) - uint8_t{'0'});
    }
    if (plain) return static_cast<int32_t>(value);
  }
  // Reached by cells with a sign, blanks or more than nine characters, and by malformed ones.
  std::string_view s = TrimBlanks(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) NotANumber(text);
  uint64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') NotANumber(text);
    value = value * 10 + static_cast<uint64_t>(c - '0');
    // Checked per digit, so the 64-bit value cannot overflow however long the text is. The bound
    // is 2147483648, one above the largest int32, because "-2147483648" is valid; the next check
    // refuses it without the minus.
    if (value > uint64_t{1} << 31) throw CsvParseError("Value was either too large or too small for an Int32: \"" + std::string(text) + "\"");
  }
  if (!negative && value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    throw CsvParseError("Value was either too large or too small for an Int32: \"" + std::string(text) + "\"");
  }
  // Negated in 64 bits, since 2147483648 has no positive int32 form.
  return negative ? static_cast<int32_t>(-static_cast<int64_t>(value)) : static_cast<int32_t>(value);
}

float TableNumbers::ParseFloat(std::string_view text) {
  std::string_view s = TrimBlanks(text);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // from_chars would take "inf", "nan" and hex forms; only plain decimals are table numbers.
  if (s.empty() || !(s[0] == '.' || (s[0] >= '0' && s[0] <= '9'))) NotANumber(text);
  double value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Beyond double: the narrowing gives an infinity or zero either way.
    bool tiny = s.find_first_of("eE") != std::string_view::npos && s.find('-', s.find_first_of("eE")) != std::string_view::npos;
    value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (ec != std::errc() || end != s.data() + s.size()) {
    // Parsing must use up the text: "1.5x" stops at the x and is refused.
    NotANumber(text);
  }
  return static_cast<float>(negative ? -value : value);
}
