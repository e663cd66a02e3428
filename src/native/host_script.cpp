/*
 * Keeps the calls, scripted answers and scripted failures of one Java class behind a single mutex.
 * A simulated method first passes through Enter, which records the call and may throw; Answer then
 * tells whether a test has replaced the result. Readers get copies, so later calls cannot change
 * what a test is looking at.
 */
#include "native/host_script.h"

#include "engine/java/java_exception.h"

namespace native {

void HostScript::Enter(std::string_view method, std::vector<engine::java::JavaValue> args, bool isStatic) {
  std::string failure;
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(JavaCall{std::string(method), std::move(args), isStatic});
    auto it = failures_.find(method);
    if (it == failures_.end()) return;
    // Copied so that the exception can be built and thrown after the lock is released, without
    // reading a map entry another thread may change.
    failure = it->second;
  }
  throw engine::java::JavaException::Thrown(className_, method, failure);
}

std::vector<JavaCall> HostScript::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<JavaCall> HostScript::CallsOf(std::string_view method) const {
  std::lock_guard lock(mutex_);
  std::vector<JavaCall> found;
  for (const auto& call : calls_) {
    if (call.method == method) found.push_back(call);
  }
  return found;
}

void HostScript::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void HostScript::SetAnswer(std::string_view method, engine::java::JavaValue value) {
  std::lock_guard lock(mutex_);
  answers_.insert_or_assign(std::string(method), std::move(value));
}

std::optional<engine::java::JavaValue> HostScript::Answer(std::string_view method) const {
  std::lock_guard lock(mutex_);
  auto it = answers_.find(method);
  if (it == answers_.end()) return std::nullopt;
  return it->second;
}

void HostScript::ClearAnswers() {
  std::lock_guard lock(mutex_);
  answers_.clear();
}

void HostScript::SetFailure(std::string_view method, std::string exceptionText) {
  std::lock_guard lock(mutex_);
  failures_.insert_or_assign(std::string(method), std::move(exceptionText));
}

void HostScript::ClearFailure(std::string_view method) {
  std::lock_guard lock(mutex_);
  // Looked up first because std::map cannot erase by a string_view key before C++23; clearing a
  // method that has no failure does nothing.
  auto it = failures_.find(method);
  if (it != failures_.end()) failures_.erase(it);
}

}  // namespace native
