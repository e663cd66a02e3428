/*
 * Reads integers and texts out of JSON values by switching on the stored type, so a type with no
 * integer reading gives none.
 */
#include "client/core/text/json_numbers.h"

#include <cmath>

#include "engine/text/decimal.h"

namespace hx {

namespace {

std::optional<int64_t> RoundToInteger(double value) {
  if (!std::isfinite(value)) return std::nullopt;
  const double rounded = std::nearbyint(value);  // the default rounding mode: halves to even
  // Both bounds, -2^63 and 2^63, are exact as doubles. INT64_MAX is not and would round up to
  // 2^63, hence >= at the top; casting a value outside the range is undefined.
  if (rounded < -9223372036854775808.0 || rounded >= 9223372036854775808.0) return std::nullopt;
  return static_cast<int64_t>(rounded);
}

}  // namespace

std::optional<int64_t> JsonRoundedInteger(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::number_integer: return value.get<int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
      const auto u = value.get<uint64_t>();
      // Without this test a larger value would turn negative in the cast.
      if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
      return static_cast<int64_t>(u);
    }
    case nlohmann::json::value_t::number_float: return RoundToInteger(value.get<double>());
    case nlohmann::json::value_t::string: return engine::ParseDecimal<int64_t>(value.get_ref<const std::string&>());
    default: return std::nullopt;
  }
}

std::string JsonTextForm(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string: return value.get<std::string>();
    case nlohmann::json::value_t::null: return std::string();
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "True" : "False";
    case nlohmann::json::value_t::number_float: {
      const double d = value.get<double>();
      // Below 1e15 a whole double converts exactly, and negative zero comes out as "0".
      if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15) {
        return std::to_string(static_cast<int64_t>(d));
      }
      return value.dump();
    }
    default: return value.dump();
  }
}

}  // namespace hx
