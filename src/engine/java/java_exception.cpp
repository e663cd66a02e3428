/*
 * Builds the bridge's exceptions, each pairing a message that starts with a Java exception name
 * with a trace of one frame. Thrown is the exception to this, as its caller supplies the whole
 * message.
 */
#include "engine/java/java_exception.h"

namespace engine::java {

namespace {
// For test.Probe and fail this gives a tab and "at test.Probe.fail(Native Method)".
std::string Frame(std::string_view className, std::string_view method) {
  return "\tat " + std::string(className) + "." + std::string(method) + "(Native Method)";
}
}  // namespace

// The missing class can have no frame of its own, so the trace points at the lookup,
// java.lang.Class.forName.
JavaException JavaException::ClassNotFound(std::string_view className) {
  return JavaException("java.lang.ClassNotFoundException: " + std::string(className),
                       Frame("java.lang.Class", "forName"));
}

JavaException JavaException::NoSuchMethod(std::string_view className, std::string_view method,
                                          std::string_view signature, bool isStatic) {
  // Name and signature are joined without a space, as in "test.Probe.nope()V". The leading
  // std::string is needed because two character pointers cannot be added.
  return JavaException(std::string("java.lang.NoSuchMethodError: no ") + (isStatic ? "static" : "non-static") +
                           " method \"" + std::string(className) + "." + std::string(method) + std::string(signature) +
                           "\"",
                       Frame(className, method));
}

JavaException JavaException::NoSuchField(std::string_view className, std::string_view field,
                                         std::string_view signature) {
  // The field name takes the method's place in the frame.
  return JavaException("java.lang.NoSuchFieldError: no static field \"" + std::string(className) + "." +
                           std::string(field) + "\" of type " + std::string(signature),
                       Frame(className, field));
}

JavaException JavaException::Thrown(std::string_view className, std::string_view method, std::string_view message) {
  return JavaException(std::string(message), Frame(className, method));
}

}  // namespace engine::java
