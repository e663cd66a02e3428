#pragma once
// Values that cross the Java bridge and the type rules of a call: Java int is int32_t, long is int64_t,
// boolean is bool, String is std::string (null: std::optional<std::string> without a value), an object is
// a handle on the Java side's peer. Signatures use the JVM's own descriptor form ("(ILjava/lang/String;)Z"),
// so a method is found only when the caller's argument and result types match what the class declares,
// exactly as a native call through the JVM would.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace engine::java {

class JavaPeer;

// monostate: no value (a void result); nullptr: a null reference (a String or an object).
using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string, std::nullptr_t,
                               std::shared_ptr<JavaPeer>>;

// The descriptor of one Java type; only the types the bridge can carry compile.
template <typename T>
constexpr std::string_view Descriptor() {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_void_v<U>) return "V";
  else if constexpr (std::is_same_v<U, bool>) return "Z";
  else if constexpr (std::is_same_v<U, int32_t>) return "I";
  else if constexpr (std::is_same_v<U, int64_t>) return "J";
  else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view> ||
                     std::is_same_v<U, const char*> || std::is_same_v<U, char*> ||
                     std::is_same_v<U, std::optional<std::string>> ||
                     (std::is_array_v<U> && std::is_same_v<std::remove_extent_t<U>, char>))
    return "Ljava/lang/String;";
  else if constexpr (std::is_same_v<U, std::shared_ptr<JavaPeer>>) return "Ljava/lang/Object;";
  else static_assert(sizeof(U) == 0, "type cannot cross the Java bridge");
}

template <typename R, typename... A>
std::string MethodSignature() {
  std::string text = "(";
  ((text += Descriptor<A>()), ...);
  text += ")";
  text += Descriptor<R>();
  return text;
}

// One argument into its Java form.
template <typename T>
JavaValue ToJava(const T& value) {
  using U = std::remove_cvref_t<T>;
  if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
    return value == nullptr ? JavaValue(nullptr) : JavaValue(std::string(value));
  } else if constexpr (std::is_array_v<U>) {
    return JavaValue(std::string(value));
  } else if constexpr (std::is_same_v<U, std::string_view>) {
    return JavaValue(std::string(value));
  } else if constexpr (std::is_same_v<U, std::optional<std::string>>) {
    return value ? JavaValue(*value) : JavaValue(nullptr);
  } else if constexpr (std::is_same_v<U, std::shared_ptr<JavaPeer>>) {
    return value ? JavaValue(value) : JavaValue(nullptr);
  } else {
    static_cast<void>(Descriptor<U>());  // rejects types the bridge cannot carry
    return JavaValue(value);
  }
}

// The name of the value's Java type, for error texts and test output.
std::string_view TypeNameOf(const JavaValue& value);
// A readable form: 42, 42L, true, "text", null, <object>.
std::string Describe(const JavaValue& value);

// A value read back as T; throws JavaException when it is not of that type (a String result read as
// std::string gives the empty text for null).
template <typename T>
T FromJava(const JavaValue& value);
template <>
bool FromJava<bool>(const JavaValue& value);
template <>
int32_t FromJava<int32_t>(const JavaValue& value);
template <>
int64_t FromJava<int64_t>(const JavaValue& value);
template <>
std::string FromJava<std::string>(const JavaValue& value);
template <>
std::optional<std::string> FromJava<std::optional<std::string>>(const JavaValue& value);
template <>
std::shared_ptr<JavaPeer> FromJava<std::shared_ptr<JavaPeer>>(const JavaValue& value);

}  // namespace engine::java
