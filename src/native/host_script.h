#pragma once
// What a test does with one simulated Java class: read the calls that reached it, set the answer of a
// method and make a method fail. Safe from any thread (the Java side may be called from workers).

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/java_value.h"

namespace native {

struct JavaCall {
  std::string method;  // "<init>" for a construction
  std::vector<engine::java::JavaValue> args;
  bool isStatic = false;
};

class HostScript {
 public:
  explicit HostScript(std::string className) : className_(std::move(className)) {}

  const std::string& className() const { return className_; }

  // Called by the class for every call; throws the failure set for the method (after recording it).
  void Enter(std::string_view method, std::vector<engine::java::JavaValue> args, bool isStatic = false);

  std::vector<JavaCall> Calls() const;
  std::vector<JavaCall> CallsOf(std::string_view method) const;
  void ClearCalls();

  // The method answers `value` (of its result type) instead of the profile's answer.
  void SetAnswer(std::string_view method, engine::java::JavaValue value);
  std::optional<engine::java::JavaValue> Answer(std::string_view method) const;
  void ClearAnswers();

  // The method throws a Java exception with this text (java.lang.RuntimeException: ...) until cleared.
  void SetFailure(std::string_view method, std::string exceptionText);
  void ClearFailure(std::string_view method);

 private:
  std::string className_;
  mutable std::mutex mutex_;
  std::vector<JavaCall> calls_;
  std::map<std::string, engine::java::JavaValue, std::less<>> answers_;
  std::map<std::string, std::string, std::less<>> failures_;
};

}  // namespace native
