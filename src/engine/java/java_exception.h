#pragma once
// A failure on the Java side of the bridge: a class or method that does not exist, or an exception
// thrown by the Java method itself. Callers catch it like any other engine error.

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::java {

class JavaException : public std::runtime_error {
 public:
  // `what` reads like the Java side's own report ("java.lang.ClassNotFoundException: a.b.C").
  JavaException(const std::string& what, std::string javaStackTrace = {})
      : std::runtime_error(what), javaStackTrace_(std::move(javaStackTrace)) {}

  const std::string& javaStackTrace() const { return javaStackTrace_; }

  static JavaException ClassNotFound(std::string_view className);
  static JavaException NoSuchMethod(std::string_view className, std::string_view method, std::string_view signature,
                                    bool isStatic);
  static JavaException NoSuchField(std::string_view className, std::string_view field, std::string_view signature);
  // An exception thrown inside a Java method ("java.lang.RuntimeException: disk full").
  static JavaException Thrown(std::string_view className, std::string_view method, std::string_view message);

 private:
  std::string javaStackTrace_;
};

}  // namespace engine::java
