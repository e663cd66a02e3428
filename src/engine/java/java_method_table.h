#pragma once
// The methods of one Java class (instance or static), keyed by name and signature as the JVM keys them.
// Hosts define methods with typed C++ callables; the table derives the signature from the types.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/java/java_value.h"

namespace engine::java {

class MethodTable {
 public:
  using Body = std::function<JavaValue(std::span<const JavaValue> args)>;

  // Adds or replaces the method `name` with the JVM signature `signature`.
  void Add(std::string_view name, std::string_view signature, Body body);

  // Define<std::string(int32_t, bool)>("f", callable): the callable takes the declared C++ argument types.
  template <typename Sig, typename F>
  void Define(std::string_view name, F body);

  // Null when the class has no such method.
  const Body* Find(std::string_view name, std::string_view signature) const;
  // "name(sig)ret" of every method, for diagnostics.
  std::vector<std::string> Keys() const;

 private:
  template <typename Sig>
  struct Unpack;
  std::map<std::string, Body, std::less<>> bodies_;
};

template <typename R, typename... A>
struct MethodTable::Unpack<R(A...)> {
  template <typename F>
  static Body Wrap(F body) {
    return [body = std::move(body)](std::span<const JavaValue> args) -> JavaValue {
      return Invoke(body, args, std::index_sequence_for<A...>{});
    };
  }
  template <typename F, size_t... I>
  static JavaValue Invoke(const F& body, std::span<const JavaValue> args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      body(FromJava<std::remove_cvref_t<A>>(args[I])...);
      return std::monostate{};
    } else {
      return ToJava<R>(body(FromJava<std::remove_cvref_t<A>>(args[I])...));
    }
  }
};

template <typename Sig, typename F>
void MethodTable::Define(std::string_view name, F body) {
  [&]<typename R, typename... A>(std::type_identity<R(A...)>) {
    Add(name, MethodSignature<R, A...>(), Unpack<R(A...)>::Wrap(std::move(body)));
  }(std::type_identity<Sig>{});
}

}  // namespace engine::java
