/*
 * Turns numbers into display texts: integers with optional thousands grouping, floating values at
 * a fixed count of significant digits whatever the grouping setting, and zero-padded or binary
 * digit texts.
 */
#include "client/core/text/number_text_helper_func.h"

#include <stdexcept>

#include "client/core/config/base_config.h"
#include "client/core/text/composite_format.h"
#include "client/core/text/utf16_text.h"

namespace TemplatePlugins::Utility {

namespace {

template <typename T>
std::string Grouped(T number) {
  // Zero skips the pattern, since "###,###" would give an empty text for it; 1234567 becomes
  // "1,234,567".
  if (BaseConfig::showMillesimal && number != 0) return hx::FormatValue(hx::FormatArg(number), "###,###");
  return std::to_string(number);
}

}  // namespace

std::string NumberTextHelperFunc::Millesimal(int32_t number) { return Grouped(number); }
std::string NumberTextHelperFunc::Millesimal(uint32_t number) { return Grouped(number); }
std::string NumberTextHelperFunc::Millesimal(int16_t number) { return Grouped(number); }
std::string NumberTextHelperFunc::Millesimal(uint16_t number) { return Grouped(number); }
std::string NumberTextHelperFunc::Millesimal(int64_t number) { return Grouped(number); }
std::string NumberTextHelperFunc::Millesimal(uint64_t number) { return Grouped(number); }
std::string NumberTextHelperFunc::Millesimal(float number) { return hx::FormatValue(hx::FormatArg(number), "G7"); }
std::string NumberTextHelperFunc::Millesimal(double number) { return hx::FormatValue(hx::FormatArg(number), "G15"); }

std::string NumberTextHelperFunc::X2NumberAddBit(const std::string& x2Num, int32_t allLen) {
  // Lengths count UTF-16 units, as the scripts' texts do.
  const int64_t length = static_cast<int64_t>(hx::Utf16Text::FromUtf8(x2Num).size());
  if (length >= allLen) return x2Num;
  // Checked after the early return, so a text already long enough passes whatever its length; the
  // limit applies when padding would be made.
  if (allLen > kMaxMadeTextLength) throw std::length_error("X2NumberAddBit: a length of " + std::to_string(allLen));
  sb_x2_add.assign(static_cast<size_t>(allLen - length), '0');
  sb_x2_add += x2Num;
  std::string result = std::move(sb_x2_add);
  // A moved-from string has unspecified content, so the shared buffer is emptied explicitly.
  sb_x2_add.clear();
  return result;
}

std::string NumberTextHelperFunc::BinaryDigits(int64_t number) {
  // Unsigned, so the shift brings in zeros and the loop ends; a negative number gives its 64 two's
  // complement digits.
  uint64_t bits = static_cast<uint64_t>(number);
  char digits[64];
  int first = 64;
  // Digits are filled from the end, so 6 gives "110"; the body runs once even for zero, giving
  // "0".
  do {
    digits[--first] = static_cast<char>('0' + (bits & 1));
    bits >>= 1;
  } while (bits != 0);
  return std::string(digits + first, digits + 64);
}

}  // namespace TemplatePlugins::Utility
