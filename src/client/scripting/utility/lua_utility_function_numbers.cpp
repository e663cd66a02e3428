// The number helpers: binary digits, the program's number texts, rounding and numeric formats.

#include <cmath>
#include <stdexcept>

#include "client/core/text/composite_format.h"
#include "client/core/text/number_text_helper_func.h"
#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/scripting/utility/reflection/value_conversion.h"
#include "luabind/stack.h"

using TemplatePlugins::Utility::NumberTextHelperFunc;
using hx::reflection::ValueConversion;

std::string LuaUtilityFunction::NumberToX2String(int64_t number) { return NumberTextHelperFunc::BinaryDigits(number); }

std::string LuaUtilityFunction::X2NumberAddBit(const std::string& x2Num, int32_t allLen) {
  // The text is read as the platform's general value conversion reads a 64-bit integer.
  return NumberTextHelperFunc::X2NumberAddBit(NumberTextHelperFunc::BinaryDigits(ValueConversion::ParseInt64(x2Num)),
                                              allLen);
}

std::string LuaUtilityFunction::Millesimal(double number, int32_t isFloat) {
  if (hx::script_helpers::IsOn(isFloat)) return NumberTextHelperFunc::Millesimal(number);
  return NumberTextHelperFunc::Millesimal(luabind::NumberToInteger<int64_t>(number));
}

double LuaUtilityFunction::Round(double number, int32_t dig) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (dig < 0 || dig > 15) throw std::out_of_range("Rounding digits must be between 0 and 15, inclusive.");
  // From 1e16 on a double has no fraction left to round; scaling would only lose digits.
  if (!(std::fabs(number) < 1e16)) return number;
  // The scaled value rounded in the default mode, which sends halves to even.
  return std::nearbyint(number * kPowers[dig]) / kPowers[dig];
}

std::string LuaUtilityFunction::NumberToString(double number, const std::string& format) {
  return hx::FormatValue(hx::FormatArg(number), format);
}
