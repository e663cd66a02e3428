#pragma once
// The one strict decimal integer parser: the whole text must be the number (blanks around it allowed),
// with an optional leading '+' (and '-' for signed types); anything else, or a value out of the type's
// range, gives nothing.

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace engine {

inline constexpr std::string_view kDecimalBlanks = " \t";

template <std::integral T>
std::optional<T> ParseDecimal(std::string_view text, std::string_view blanks = kDecimalBlanks) {
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view digits = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
  }
  T value{};
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace engine
