#pragma once
// The program's prize-amount text: while the gift view is visible a number of thousandths reads as an amount
// followed by local text 190 ("1.5" + "元" for 1500); otherwise it is the grouped number. Shared by the
// scripts' label helper and the shell's helper facade.

#include <cstdint>
#include <string>

namespace TemplatePlugins::Utility {

class PrizeAmountText {
 public:
  // Whether amounts are shown as prize amounts (the visibility bit of the gift view).
  static bool Shown();
  // A table read error is not caught: it reaches the caller.
  static std::string Of(int64_t num);
};

}  // namespace TemplatePlugins::Utility
