#pragma once
// The stack traces that the logs carry: the native call stack with files and lines (read from the
// program's debug information), or a script error's own traceback.

#include <exception>
#include <string>

namespace hx {

// "堆栈信息\r\n" and one entry per frame, innermost first, leaving out the innermost `skip` frames (this
// function's own frame is always left out):
// "\r\n FileName : <file> FullName : <declaring type> Function : <method> FileLineNumber : <line>".
std::string CurrentStackTrace(int skip = 0);

// The trace that belongs to a caught error: a script error's traceback (taken where the script failed),
// otherwise the native stack of the caller.
std::string ErrorTrace(const std::exception& error);

// The error's text followed directly by its trace: what the logs write for "its text followed by its
// stack trace".
std::string TextWithTrace(const std::exception& error);

}  // namespace hx
