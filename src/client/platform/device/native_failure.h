#pragma once
// The stack trace logged with a failure of a native call: the Java side's own trace (when the failure
// came from there) followed by ours.

#include <exception>
#include <string>

namespace hx {

std::string NativeFailureTrace(const std::exception* failure);

}  // namespace hx
