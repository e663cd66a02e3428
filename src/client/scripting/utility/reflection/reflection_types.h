#pragma once
// What the scripts' reflection helpers can reach: an explicit allow-list of full type names. A name on it is
// looked up first among the types registered for the scripts (classes, static libraries and enums, a lazily
// bound one bound on the way), then among the class library's plain value types ("Std.Int32", ...). Of a
// registered type only its registered members count, all of them public; nothing else of the process is
// reachable by name. Main thread, on the calling script's stack.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct lua_State;

namespace luabind {
struct ClassInfo;
}

namespace hx::reflection {

// The plain value types the general value conversion knows.
enum class ValueType { Boolean, Byte, SByte, Int16, UInt16, Int32, UInt32, Int64, UInt64, Single, Double, String };

struct ReflectedType {
  enum class Kind { Class, Enum, Value };

  Kind kind = Kind::Class;
  std::string fullName;  // "Std.DateTime"
  std::string name;      // "DateTime"
  luabind::ClassInfo* cls = nullptr;  // a class or static library
  ValueType value = ValueType::Int32;  // a plain value type
};

class ReflectionTypes {
 public:
  // Whether the allow-list holds the full name.
  static bool Allows(std::string_view fullName);
  // The allowed type of that name; none when the list does not hold it or no such type exists.
  static std::optional<ReflectedType> Find(lua_State* L, const std::string& fullName);
  // Pushes the table the scripts see for the type (class, library or enum table).
  static void PushTable(lua_State* L, const ReflectedType& type);
};

}  // namespace hx::reflection
