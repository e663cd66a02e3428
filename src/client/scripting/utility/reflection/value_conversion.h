#pragma once
// The general value conversion of the reflection helpers, between script values and the plain value types:
// numbers between the numeric types (to an integer type rounded to the nearest, halves to even, and checked
// against its range), texts read as numbers or truth values (invariant culture), truth values as 1 and 0, and
// any value to text. A value the type cannot take throws ValueConversionError with the reason.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "client/scripting/utility/reflection/reflection_types.h"

struct lua_State;

namespace hx::reflection {

class ValueConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ValueConversion {
 public:
  // Pushes the value at idx converted to the type (a 64-bit integer as the nearest script number).
  static void PushConverted(lua_State* L, int idx, ValueType type);
  // Pushes the value a parameterless construction gives: 0, false; a text has no such constructor (throws).
  static void PushDefault(lua_State* L, ValueType type, const std::string& fullName);
  // A decimal integer text, blanks around it and a sign allowed, as a 64-bit integer; throws for a text
  // that is no such integer and for one beyond the range (each with the platform's wording).
  static int64_t ParseInt64(std::string_view text);
};

}  // namespace hx::reflection
