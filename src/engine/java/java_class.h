#pragma once
// A handle on a Java class, for its static methods and fields:
//
//   JavaClass player("varlin.engine.PlayerActivity");
//   player.GetStatic<std::shared_ptr<JavaObject>>("currentActivity")->Call("hideSplash");

#include <memory>
#include <string>
#include <string_view>

#include "engine/java/java_object.h"

namespace engine::java {

class JavaClass {
 public:
  // Throws JavaException ClassNotFound.
  explicit JavaClass(std::string_view className)
      : name_(className), statics_(Registry::Current().Find(className).statics) {}

  const std::string& className() const { return name_; }

  template <typename R = void, typename... A>
  R CallStatic(std::string_view method, const A&... args) const {
    return detail::Call<R>(statics_.get(), name_, method, true, args...);
  }
  template <typename R>
  R GetStatic(std::string_view field) const {
    return detail::GetStatic<R>(statics_.get(), name_, field);
  }

 private:
  std::string name_;
  std::shared_ptr<JavaPeer> statics_;
};

}  // namespace engine::java

namespace engine::java {

// A static method of a class by name: CallStatic<int64_t>("a.b.C", "now").
template <typename R = void, typename... A>
R CallStatic(std::string_view className, std::string_view method, const A&... args) {
  return JavaClass(className).CallStatic<R>(method, args...);
}

}  // namespace engine::java
