/*
 * Converts a value on the script stack to a plain value type and pushes the result, or throws
 * ValueConversionError. PushConverted settles text and truth-value targets itself; for numeric
 * targets it gets a double from SourceNumber, which parses texts, and then rounds and range-checks
 * it or narrows it to single precision. RangeOf decides which path a type takes: a type with a
 * range is an integer, one without is not. ParseInt64 skips the double, so its result keeps every
 * digit.
 */
#include "client/scripting/utility/reflection/value_conversion.h"

#include <lua.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "client/core/text/composite_format.h"
#include "engine/text/decimal.h"

namespace hx::reflection {

namespace {

// Trimmed and the ParseDecimal calls share this set, so the parser and the error classification
// agree on what counts as a blank.
constexpr std::string_view kBlanks = " \t\n\v\f\r";

// The result is a view into the caller's text and lives no longer than it. A text of blanks alone
// gives an empty view; without that early return, first would be npos and substr would throw.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds ASCII letters only. The sizes are compared first because std::equal is given no end for b
// and would read past a shorter one.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

// The range is half-open because a double cannot hold the largest 64-bit values: 2^63 - 1 has no
// exact double, while the bound 2^63 has one.
struct IntegerRange {
  double low;
  double highExclusive;
  const char* name;  // as the range error names it
};

// No range means the type is not an integer; callers rely on this to pick the floating-point path.
std::optional<IntegerRange> RangeOf(ValueType type) {
  switch (type) {
    case ValueType::Byte: return IntegerRange{0, 256, "an unsigned byte"};
    case ValueType::SByte: return IntegerRange{-128, 128, "a signed byte"};
    case ValueType::Int16: return IntegerRange{-32768, 32768, "an Int16"};
    case ValueType::UInt16: return IntegerRange{0, 65536, "a UInt16"};
    case ValueType::Int32: return IntegerRange{-2147483648.0, 2147483648.0, "an Int32"};
    case ValueType::UInt32: return IntegerRange{0, 4294967296.0, "a UInt32"};
    case ValueType::Int64: return IntegerRange{-9223372036854775808.0, 9223372036854775808.0, "an Int64"};
    case ValueType::UInt64: return IntegerRange{0, 18446744073709551616.0, "a UInt64"};
    default: return std::nullopt;
  }
}

[[noreturn]] void ThrowOutOfRange(const IntegerRange& range) {
  throw ValueConversionError(std::string("Value was either too large or too small for ") + range.name + ".");
}

[[noreturn]] void ThrowMalformed() { throw ValueConversionError("Input string was not in a correct format."); }

// A text that failed to parse: only digits after an optional sign means it was too long for the type.
[[noreturn]] void ThrowParseFailure(std::string_view text, const IntegerRange& range) {
  // "99999999999999999999" is digits throughout and reported as out of range, while "12a" and a
  // lone "+" are malformed. A "-5" that fails for an unsigned type also counts as out of range.
  std::string_view digits = Trimmed(text);
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (!digits.empty() && std::all_of(digits.begin(), digits.end(), IsDigit)) ThrowOutOfRange(range);
  ThrowMalformed();
}

double IntegerFromText(std::string_view text, const IntegerRange& range) {
  double value;
  // Only UInt64 meets both conditions, as its values can exceed what int64_t holds. The other
  // types are parsed as int64_t and then checked: "300" for a Byte parses, but 300 >= 256 throws.
  if (range.low == 0 && range.highExclusive > 9.3e18) {
    const auto parsed = engine::ParseDecimal<uint64_t>(text, kBlanks);
    if (!parsed) ThrowParseFailure(text, range);
    value = static_cast<double>(*parsed);
  } else {
    const auto parsed = engine::ParseDecimal<int64_t>(text, kBlanks);
    if (!parsed) ThrowParseFailure(text, range);
    if (*parsed < range.low || static_cast<double>(*parsed) >= range.highExclusive) ThrowOutOfRange(range);
    value = static_cast<double>(*parsed);
  }
  return value;
}

// A floating-point text of the invariant culture: blanks, a sign, digits grouped by "," before the point, the
// point, an exponent; or the names of infinity and not-a-number. Beyond the range it is an infinity.
double FloatFromText(std::string_view text) {
  text = Trimmed(text);
  bool negative = false;
  std::string_view body = text;
  if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  // The infinity name is compared without its sign, so "-Infinity" works. NaN is compared with the
  // sign still on, so "-NaN" falls through and ends as malformed.
  if (EqualsIgnoringCase(body, "Infinity")) return negative ? -HUGE_VAL : HUGE_VAL;
  if (EqualsIgnoringCase(text, "NaN")) return std::numeric_limits<double>::quiet_NaN();
  std::string plain;
  size_t i = 0;
  int digits = 0;
  // Counts as if the number were written 0.d... times a power of ten: "123" gives 3, and "0.001"
  // gives -2.
  int firstDigitPower = 0;  // the power of ten of the first significant digit, for a result out of range
  bool significant = false;
  for (; i < body.size() && (IsDigit(body[i]) || body[i] == ','); ++i) {
    // Grouping commas are dropped without checking their positions, so "1,234" and "12,34" both
    // read as 1234. After the point a comma stops the scan and the text is malformed.
    if (body[i] == ',') continue;
    ++digits;
    if (significant || body[i] != '0') {
      significant = true;
      ++firstDigitPower;
    }
    plain.push_back(body[i]);
  }
  if (i < body.size() && body[i] == '.') {
    plain.push_back('.');
    for (++i; i < body.size() && IsDigit(body[i]); ++i) {
      ++digits;
      if (!significant && body[i] == '0') --firstDigitPower;
      significant = significant || body[i] != '0';
      plain.push_back(body[i]);
    }
  }
  // At least one digit is needed on either side of the point: ".5" and "5." pass, "." and "," do
  // not.
  if (digits == 0) ThrowMalformed();
  int exponent = 0;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    plain.push_back('e');
    size_t e = ++i;
    if (e < body.size() && (body[e] == '-' || body[e] == '+')) ++e;
    if (e == body.size() || !IsDigit(body[e])) ThrowMalformed();
    for (; e < body.size() && IsDigit(body[e]); ++e) {}
    const std::string_view power = body.substr(i, e - i);
    plain.append(power.front() == '+' ? power.substr(1) : power);
    // The integer form of std::from_chars takes no leading plus, so it is stepped over; a minus
    // stays. "2e+3" thus becomes "2e3" in plain, with exponent 3.
    std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(), exponent);
    i = e;
  }
  if (i != body.size()) ThrowMalformed();
  double value = 0;
  const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // On this error from_chars leaves value unchanged and does not say which end was passed, so the
  // magnitude decides: "1e400" gives 1 + 400 > 0 and infinity, "0.001e-400" gives -2 - 400 and
  // zero.
  if (result.ec == std::errc::result_out_of_range) value = firstDigitPower + exponent > 0 ? HUGE_VAL : 0.0;
  return negative ? -value : value;
}

// The number a numeric conversion starts from; nil and values that are no number, text or truth value
// cannot be converted.
double SourceNumber(lua_State* L, int idx, ValueType type) {
  // The target type matters only for texts, where it selects the parser. Numbers and truth values
  // come back unchecked; PushConverted applies the range.
  switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN: return lua_toboolean(L, idx) ? 1 : 0;
    case LUA_TNUMBER: return lua_tonumber(L, idx);
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, idx, &length);
      if (auto range = RangeOf(type)) return IntegerFromText(std::string_view(text, length), *range);
      return FloatFromText(std::string_view(text, length));
    }
    case LUA_TNIL:
    case LUA_TNONE: throw ValueConversionError("Null object cannot be converted to a value type.");
    default: throw ValueConversionError(std::string("Invalid cast from a ") + lua_typename(L, lua_type(L, idx)) + ".");
  }
}

// Leaves exactly one value on the stack unless it throws; nil stays nil rather than becoming a
// text.
void PushText(lua_State* L, int idx) {
  switch (lua_type(L, idx)) {
    case LUA_TNIL:
    case LUA_TNONE: lua_pushnil(L); return;
    case LUA_TBOOLEAN: lua_pushstring(L, lua_toboolean(L, idx) ? "True" : "False"); return;
    case LUA_TNUMBER: {
      const std::string text = FormatValue(FormatArg(static_cast<double>(lua_tonumber(L, idx))), "");
      lua_pushlstring(L, text.data(), text.size());
      return;
    }
    case LUA_TSTRING: lua_pushvalue(L, idx); return;
    default:
      // An object's own text form.
      lua_getglobal(L, "tostring");
      // The function is already on the stack here, so idx must be an absolute index; a relative -1
      // would now name tostring itself.
      lua_pushvalue(L, idx);
      if (lua_pcall(L, 1, 1, 0) != 0) {
        // The message is copied before the pop, because the pointer belongs to a Lua string that
        // may be collected afterwards.
        const std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "no text form";
        lua_pop(L, 1);
        throw ValueConversionError(message);
      }
  }
}

}  // namespace

void ValueConversion::PushConverted(lua_State* L, int idx, ValueType type) {
  if (type == ValueType::String) {
    PushText(L, idx);
    return;
  }
  if (type == ValueType::Boolean) {
    if (lua_type(L, idx) == LUA_TSTRING) {
      size_t length = 0;
      const char* text = lua_tolstring(L, idx, &length);
      const std::string_view word = Trimmed(std::string_view(text, length));
      // Only the two words count as truth-value texts; "1" is refused, although the number 1
      // converts to true.
      if (!EqualsIgnoringCase(word, "True") && !EqualsIgnoringCase(word, "False")) {
        throw ValueConversionError("String '" + std::string(word) + "' was not recognized as a valid Boolean.");
      }
      lua_pushboolean(L, EqualsIgnoringCase(word, "True"));
      return;
    }
    lua_pushboolean(L, SourceNumber(L, idx, ValueType::Double) != 0);
    return;
  }
  const double number = SourceNumber(L, idx, type);
  if (auto range = RangeOf(type)) {
    const double rounded = std::nearbyint(number);  // halves to even
    // Written as a negated test so that not-a-number, which fails both comparisons, is refused
    // too. Rounding comes first: for a Byte 254.5 becomes 254 and passes, while 255.5 becomes 256
    // and throws.
    if (!(rounded >= range->low && rounded < range->highExclusive)) ThrowOutOfRange(*range);
    lua_pushnumber(L, rounded);
    return;
  }
  // The trip through float drops the digits a Single cannot hold: 0.1 is pushed as about
  // 0.10000000149.
  lua_pushnumber(L, type == ValueType::Single ? static_cast<double>(static_cast<float>(number)) : number);
}

void ValueConversion::PushDefault(lua_State* L, ValueType type, const std::string& fullName) {
  switch (type) {
    case ValueType::String: throw ValueConversionError("No parameterless constructor defined for " + fullName + ".");
    case ValueType::Boolean: lua_pushboolean(L, 0); return;
    default: lua_pushnumber(L, 0); return;
  }
}

int64_t ValueConversion::ParseInt64(std::string_view text) {
  // Int64 has a range, so the dereference holds; the range serves only the wording of a failure.
  const IntegerRange range = *RangeOf(ValueType::Int64);
  const auto parsed = engine::ParseDecimal<int64_t>(text, kBlanks);
  if (!parsed) ThrowParseFailure(text, range);
  return *parsed;
}

}  // namespace hx::reflection
