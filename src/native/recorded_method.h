#pragma once
// Defines a method of a simulated Java class so that every call is recorded in the class's script, can be
// made to fail, and answers the script's value when a test set one (else the body's own answer).

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/java/java_method_table.h"
#include "native/host_script.h"

namespace native {

template <typename Sig>
struct RecordedMethod;

template <typename R, typename... A>
struct RecordedMethod<R(A...)> {
  // The table shares the script: a class's statics may outlive the object that made them.
  template <typename F>
  static void Define(engine::java::MethodTable& table, const std::shared_ptr<HostScript>& script, std::string name,
                     F body, bool isStatic = false) {
    table.Define<R(A...)>(name, [script, name, isStatic, body = std::move(body)](A... args) -> R {
      script->Enter(name, {engine::java::ToJava(args)...}, isStatic);
      if constexpr (std::is_void_v<R>) {
        body(args...);
      } else {
        if (auto answer = script->Answer(name)) return engine::java::FromJava<R>(*answer);
        return body(args...);
      }
    });
  }
};

}  // namespace native
