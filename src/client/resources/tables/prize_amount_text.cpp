/*
 * Writes a prize count either as grouped digits or as thousandths with a local text behind it,
 * depending on a visibility flag.
 */
#include "client/resources/tables/prize_amount_text.h"

#include <cmath>

#include "client/core/prefs/view_visibility_manager.h"
#include "client/core/text/composite_format.h"
#include "client/core/text/number_text_helper_func.h"
#include "client/resources/tables/local_text_table.h"

namespace TemplatePlugins::Utility {

bool PrizeAmountText::Shown() {
  return ViewVisibilityManager::Instance().IsVisible_0(static_cast<int32_t>(ViewVisibilityManager::ViewType_0::HallGiftWin));
}

std::string PrizeAmountText::Of(int64_t num) {
  if (!Shown()) return NumberTextHelperFunc::Millesimal(num);
  std::string amount;
  if (num <= 1000) {
    // Cuts to two decimals instead of rounding: 999 gives 99.9, then 99, then "0.99", so less than
    // 1000 does not read as 1.
    float thousands = std::floor(static_cast<float>(num) / 1000.0f * 100.0f) / 100.0f;
    amount = hx::FormatValue(hx::FormatArg(thousands), "G3");
  } else {
    amount = hx::FormatValue(hx::FormatArg(static_cast<double>(num) / 1000.0), "#.##");
  }
  return amount + LocalTextTable::Instance().GetLocalString(190, "");
}

}  // namespace TemplatePlugins::Utility
