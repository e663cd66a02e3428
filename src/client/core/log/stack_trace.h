#pragma once
// The current native call stack as text, for the logs that carry a trace.

#include <string>

namespace hx {

// "堆栈信息\r\n" and one entry per frame, innermost first, leaving out the innermost `skip` frames (this
// function's own frame is always left out).
std::string CurrentStackTrace(int skip = 0);

}  // namespace hx
