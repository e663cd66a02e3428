#pragma once
// Numbers and texts read out of JSON answers of the native host and the servers, where a member may
// arrive as a number or as its decimal text.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace hx {

// A JSON number rounded to the nearest integer (halves to even), or a decimal text; none for any other
// value and for numbers outside the 64-bit range.
std::optional<int64_t> JsonRoundedInteger(const nlohmann::json& value);

// The text form of a JSON value: a text as it is, a whole number without a fraction ("1", not "1.0"),
// true and false as "True" and "False", null as "", anything else as its JSON text.
std::string JsonTextForm(const nlohmann::json& value);

}  // namespace hx
