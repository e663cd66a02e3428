/*
 * Builds the trace text for a failure, letting the exception's dynamic type decide whether a Java
 * trace comes first.
 */
#include "client/platform/device/native_failure.h"

#include "client/core/files/common_variable_files.h"
#include "engine/java/java_exception.h"

namespace hx {

std::string NativeFailureTrace(const std::exception* failure) {
  std::string trace;
  // A null `failure` also makes the cast yield null, leaving just our own trace.
  if (const auto* java = dynamic_cast<const engine::java::JavaException*>(failure)) {
    trace = java->javaStackTrace() + "\r\n";
  }
  return trace + CommonVariableFiles::GetStackTrace();
}

}  // namespace hx
