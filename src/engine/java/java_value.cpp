/*
 * Gives bridge values their Java type names and readable text, and reads them back as C++ types.
 * Both switches go by the variant's index, so their case numbers must follow the order of the
 * alternatives in JavaValue. The readers accept only the exact alternative and never convert
 * between number types; null is accepted for strings and objects alone.
 */
#include "engine/java/java_value.h"

#include "engine/java/java_exception.h"
#include "engine/java/java_peer.h"

namespace engine::java {

std::string_view TypeNameOf(const JavaValue& value) {
  switch (value.index()) {
    case 0: return "void";
    case 1: return "boolean";
    case 2: return "int";
    case 3: return "long";
    case 4: return "java.lang.String";
    case 5: return "null";
    default: return "java.lang.Object";
  }
}

std::string Describe(const JavaValue& value) {
  switch (value.index()) {
    case 0: return "void";
    case 1: return std::get<bool>(value) ? "true" : "false";
    case 2: return std::to_string(std::get<int32_t>(value));
    // The suffix keeps a long apart from an int: 42 held as int64_t prints as 42L.
    case 3: return std::to_string(std::get<int64_t>(value)) + "L";
    case 4: return "\"" + std::get<std::string>(value) + "\"";
    case 5: return "null";
    default: {
      const auto& peer = std::get<std::shared_ptr<JavaPeer>>(value);
      // ToJava stores nullptr for an empty handle, but a JavaValue built directly can still hold
      // one, so it is checked before className() is called.
      return peer ? "<" + peer->className() + ">" : "null";
    }
  }
}

namespace {
[[noreturn]] void WrongType(const JavaValue& value, std::string_view wanted) {
  throw JavaException("java.lang.ClassCastException: " + std::string(TypeNameOf(value)) + " cannot be read as " +
                      std::string(wanted));
}

template <typename T>
T Exactly(const JavaValue& value, std::string_view wanted) {
  // get_if gives a null pointer on a mismatch, so an int32_t read as int64_t ends in "int cannot
  // be read as long".
  if (const T* v = std::get_if<T>(&value)) return *v;
  WrongType(value, wanted);
}
}  // namespace

template <>
bool FromJava<bool>(const JavaValue& value) {
  return Exactly<bool>(value, "boolean");
}
template <>
int32_t FromJava<int32_t>(const JavaValue& value) {
  return Exactly<int32_t>(value, "int");
}
template <>
int64_t FromJava<int64_t>(const JavaValue& value) {
  return Exactly<int64_t>(value, "long");
}
template <>
std::optional<std::string> FromJava<std::optional<std::string>>(const JavaValue& value) {
  if (std::holds_alternative<std::nullptr_t>(value)) return std::nullopt;
  return Exactly<std::string>(value, "java.lang.String");
}
template <>
std::string FromJava<std::string>(const JavaValue& value) {
  // Going through the optional reader softens null only; a void or numeric value still throws.
  return FromJava<std::optional<std::string>>(value).value_or(std::string());
}
template <>
std::shared_ptr<JavaPeer> FromJava<std::shared_ptr<JavaPeer>>(const JavaValue& value) {
  if (std::holds_alternative<std::nullptr_t>(value)) return nullptr;
  return Exactly<std::shared_ptr<JavaPeer>>(value, "java.lang.Object");
}

}  // namespace engine::java
