/*
 * Builds the trace text that accompanies a logged error. CurrentStackTrace lets libbacktrace walk
 * the native stack and call OnFrame for each frame, which demangles the function name, splits it
 * into type and method and appends one entry to the shared Walk. ErrorTrace prefers the traceback
 * carried by a script error and falls back to that native walk.
 */
#include "client/core/log/stack_trace.h"

#include <backtrace.h>
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>

#include "luabind/errors.h"

namespace hx {
namespace {

// One reader of the program's debug information per process; libbacktrace's state is thread-safe and is
// never freed (it caches what it has read).
backtrace_state* TraceState() {
  static backtrace_state* const state = backtrace_create_state(nullptr, 1, nullptr, nullptr);
  return state;
}

// A frame without a symbol gives "?". Names that are not mangled C++, such as those of C
// functions, make the demangler report a failure and are returned as they are. The demangler
// allocates with malloc, hence std::free as the deleter.
std::string Demangle(const char* name) {
  if (name == nullptr) return "?";
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : name;
}

// "ns::Type::method(int) const" -> ("ns::Type", "method"): the parameter list goes, and the last scope
// separator outside template brackets splits the declaring type from the method.
void SplitFunction(const std::string& full, std::string& type, std::string& method) {
  size_t end = full.size();
  int depth = 0;
  // Scans from the end for the bracket that opens the last balanced group, so trailing words such
  // as " const" go too. For "ns::Type::method(int) const" the cut falls at index 16, leaving
  // "ns::Type::method".
  for (size_t i = full.size(); i-- > 0;) {
    const char c = full[i];
    if (c == ')') ++depth;
    else if (c == '(' && --depth == 0) {
      end = i;
      break;
    }
  }
  if (end == full.size()) end = full.find('(') == std::string::npos ? full.size() : full.find('(');
  const std::string_view name(full.data(), end);
  depth = 0;
  size_t split = std::string_view::npos;
  // Skips separators inside template arguments: in "ns::make<a::B>" the "::" of a::B is passed at
  // depth 1, and the split gives "ns" and "make<a::B>".
  for (size_t i = name.size(); i-- > 1;) {
    const char c = name[i];
    if (c == '>') ++depth;
    else if (c == '<') --depth;
    else if (depth == 0 && c == ':' && name[i - 1] == ':') {
      split = i - 1;
      break;
    }
  }
  if (split == std::string_view::npos) {
    type.clear();
    method.assign(name);
  } else {
    type.assign(name.substr(0, split));
    method.assign(name.substr(split + 2));
  }
}

struct Walk {
  int skip;
  std::string text;
};

// Returning 0 tells libbacktrace to go on to the next frame; another value would end the walk.
// Skipped frames are counted down in the Walk, since the callback keeps no state of its own.
int OnFrame(void* data, uintptr_t, const char* filename, int lineno, const char* function) {
  auto* walk = static_cast<Walk*>(data);
  if (walk->skip > 0) {
    --walk->skip;
    return 0;
  }
  std::string type;
  std::string method;
  SplitFunction(Demangle(function), type, method);
  walk->text += "\r\n FileName : ";
  if (filename != nullptr) walk->text += filename;
  walk->text += " FullName : " + type + " Function : " + method + " FileLineNumber : " + std::to_string(lineno);
  return 0;
}

void OnError(void*, const char*, int) {}

}  // namespace

std::string CurrentStackTrace(int skip) {
  Walk walk{skip > 0 ? skip : 0, "堆栈信息\r\n"};
  // Skip 1: this function's own frame.
  if (backtrace_state* state = TraceState()) backtrace_full(state, 1, OnFrame, OnError, &walk);
  return walk.text;
}

std::string ErrorTrace(const std::exception& error) {
  if (const auto* script = dynamic_cast<const luabind::LuaError*>(&error); script != nullptr && !script->traceback().empty()) {
    return "\n" + script->traceback();
  }
  // Skips ErrorTrace's own frame. This is the stack where the error is being handled, not where it
  // was thrown.
  return CurrentStackTrace(1);
}

std::string TextWithTrace(const std::exception& error) { return error.what() + ErrorTrace(error); }

}  // namespace hx
