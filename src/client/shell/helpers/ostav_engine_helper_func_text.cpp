// Local-text lookups and the number texts that read them.

#include <cmath>
#include <stdexcept>

#include "client/resources/tables/local_text_table.h"
#include "client/resources/tables/param_table.h"
#include "client/resources/tables/prize_amount_text.h"
#include "client/resources/tables/table_numbers.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/core/text/composite_format.h"

namespace TemplatePlugins::Utility {

namespace {

// An unsigned decimal as the scripts' parser reads it: blanks around, an optional "+".
uint32_t ParseUInt32(const std::string& text) {
  size_t b = text.find_first_not_of(" \t\r\n\v\f");
  size_t e = text.find_last_not_of(" \t\r\n\v\f");
  if (b == std::string::npos) throw std::invalid_argument("Input string was not in a correct format.");
  std::string_view s(text.data() + b, e - b + 1);
  if (s[0] == '+') s.remove_prefix(1);
  if (s.empty()) throw std::invalid_argument("Input string was not in a correct format.");
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') throw std::invalid_argument("Input string was not in a correct format.");
    v = v * 10 + static_cast<uint64_t>(c - '0');
    if (v > UINT32_MAX) throw std::out_of_range("Value was either too large or too small for a UInt32.");
  }
  return static_cast<uint32_t>(v);
}

}  // namespace

std::string OstavEngineHelperFunc::GetLocalString(int32_t key) { return LocalTextTable::Instance().GetLocalString(key, ""); }

std::string OstavEngineHelperFunc::GetLocalString(int32_t key, const std::string& sDefault) {
  std::string text = GetLocalString(key);
  return text.empty() ? sDefault : text;
}

float OstavEngineHelperFunc::GetParam(int32_t param) { return ParamTable::Instance().GetItem(param)->num; }

std::string OstavEngineHelperFunc::Switch10Thd(int64_t value) {
  if (value < 1000) return Millesimal(value);
  std::string amount = value % 10000 == 0 ? Millesimal(value / 10000)
                                          : Millesimal(static_cast<float>(value) / 10000.0f);
  return hx::FormatV(GetLocalString(11309), amount);
}

bool OstavEngineHelperFunc::UseTelephoneCharge() { return PrizeAmountText::Shown(); }

std::string OstavEngineHelperFunc::GetLotteryTxt(int64_t num) { return PrizeAmountText::Of(num); }

std::string OstavEngineHelperFunc::GetColorByPercent(uint32_t percent) {
  if (percent <= 50) return "29bb50";
  if (percent <= 80) return "099ff4";
  if (percent <= 95) return "f44dff";
  if (percent <= 100) return "fca629";
  return "ffffff";
}

std::optional<std::string> OstavEngineHelperFunc::GetRankFlowerSprite(const std::string& strRank) {
  try {
    switch (TableNumbers::ParseInt32(strRank)) {
      case 1: return "by-phb_jin";
      case 2: return "by-phb_yin";
      case 3: return "by-phb_tong";
      default: return std::nullopt;
    }
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

int32_t OstavEngineHelperFunc::GetCRSkillEffectLevel(int32_t skillID) {
  int32_t level = skillID % 5 + 1;
  return level < 1 ? 1 : level > 5 ? 5 : level;
}

uint32_t OstavEngineHelperFunc::GetVersionToUInt(const std::string& p) {
  static constexpr uint32_t kWeights[] = {1'000'000, 10'000, 1'000};
  uint32_t sum = 0;
  size_t start = 0;
  for (uint32_t weight : kWeights) {
    size_t dot = p.find('.', start);
    sum += ParseUInt32(p.substr(start, dot == std::string::npos ? std::string::npos : dot - start)) * weight;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return sum;
}

}  // namespace TemplatePlugins::Utility
