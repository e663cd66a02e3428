#pragma once
// The number texts of the helper library: thousands grouping under the build's switch, the general text of
// floating numbers, and binary digits. Reached by the scripts as OstavEngineHelperFunc's members and used
// directly by the floors below it. Main thread (X2NumberAddBit reuses one builder).

#include <cstdint>
#include <string>

namespace TemplatePlugins::Utility {

class NumberTextHelperFunc {
 public:
  // Grouped with "," when BaseConfig::showMillesimal is set and the number is not 0.
  static std::string Millesimal(int32_t number);
  static std::string Millesimal(uint32_t number);
  static std::string Millesimal(int16_t number);
  static std::string Millesimal(uint16_t number);
  static std::string Millesimal(int64_t number);
  static std::string Millesimal(uint64_t number);
  // General text (7 / 15 significant digits), never grouped.
  static std::string Millesimal(float number);
  static std::string Millesimal(double number);

  // "0" characters in front of x2Num until it is allLen UTF-16 units long; a longer text stays as it is.
  static std::string X2NumberAddBit(const std::string& x2Num, int32_t allLen);
  // A text made to a length the caller names (padding, random sequences) is refused with
  // std::length_error beyond this: such a length is a script's mistake, and it would ask for gigabytes.
  static constexpr int32_t kMaxMadeTextLength = 1 << 20;
  // The number's binary digits without leading zeros ("0" for 0); a negative number gives the 64 digits of
  // its two's complement.
  static std::string BinaryDigits(int64_t number);

  // Reused by X2NumberAddBit; empty between calls.
  static inline std::string sb_x2_add;

  static void ResetStatics() { sb_x2_add.clear(); }
};

}  // namespace TemplatePlugins::Utility
