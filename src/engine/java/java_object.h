#pragma once
// A handle on a Java object: created by class name, its methods called by name with Java int, long,
// boolean and String arguments, with no result or a result of those types (or another object).
// Every failure on the Java side (no such class, no such method for these types, an exception in the
// method) throws JavaException in the caller.
//
//   auto util = JavaObject::Create("varlin.utils.DeviceUtil");
//   std::string type = util->Call<std::string>("getApnType");
//   util->Call("triggerStep", int32_t{93});

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/java/java_call.h"
#include "engine/java/java_peer.h"
#include "engine/java/java_registry.h"
#include "engine/java/java_value.h"

namespace engine::java {

class JavaObject;

namespace detail {
// How a C++ result type travels: objects as peers, everything else as itself.
template <typename R>
struct ResultType {
  using Wire = R;
  static R From(const JavaValue& value) { return FromJava<R>(value); }
};
template <>
struct ResultType<void> {
  using Wire = void;
  static void From(const JavaValue&) {}
};
template <>
struct ResultType<std::shared_ptr<JavaObject>> {
  using Wire = std::shared_ptr<JavaPeer>;
  static std::shared_ptr<JavaObject> From(const JavaValue& value);
};

template <typename R, typename... A>
R Call(const JavaPeer* peer, std::string_view className, std::string_view method, bool isStatic,
       const A&... args) {
  const std::array<JavaValue, sizeof...(A)> values{ToJava(args)...};
  const std::string signature = MethodSignature<typename ResultType<R>::Wire, A...>();
  return ResultType<R>::From(Invoke(peer, className, method, signature, values, isStatic));
}

template <typename R>
R GetStatic(const JavaPeer* peer, std::string_view className, std::string_view field) {
  return ResultType<R>::From(ReadField(peer, className, field, Descriptor<typename ResultType<R>::Wire>()));
}
}  // namespace detail

class JavaObject {
 public:
  // `new className(args...)` through the current registry.
  template <typename... A>
  static std::shared_ptr<JavaObject> Create(std::string_view className, const A&... args) {
    const ClassDefinition definition = Registry::Current().Find(className);
    const std::array<JavaValue, sizeof...(A)> values{ToJava(args)...};
    return Adopt(definition, definition.construct(MethodSignature<void, A...>(), values));
  }

  // Wraps an object the Java side handed out (a method result or a static field).
  JavaObject(std::shared_ptr<JavaPeer> peer, std::shared_ptr<JavaPeer> statics)
      : peer_(std::move(peer)), statics_(std::move(statics)) {}

  const std::string& className() const { return peer_->className(); }

  template <typename R = void, typename... A>
  R Call(std::string_view method, const A&... args) const {
    return detail::Call<R>(peer_.get(), className(), method, false, args...);
  }
  // A static method of this object's class.
  template <typename R = void, typename... A>
  R CallStatic(std::string_view method, const A&... args) const {
    return detail::Call<R>(statics_.get(), className(), method, true, args...);
  }
  template <typename R>
  R GetStatic(std::string_view field) const {
    return detail::GetStatic<R>(statics_.get(), className(), field);
  }

 private:
  static std::shared_ptr<JavaObject> Adopt(const ClassDefinition& definition, std::shared_ptr<JavaPeer> peer);

  std::shared_ptr<JavaPeer> peer_;
  std::shared_ptr<JavaPeer> statics_;
};

}  // namespace engine::java
