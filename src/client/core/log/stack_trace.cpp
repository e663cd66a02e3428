#include "client/core/log/stack_trace.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

namespace hx {

std::string CurrentStackTrace(int skip) {
  void* frames[64];
  const int count = ::backtrace(frames, 64);
  std::string text = "堆栈信息\r\n";
  for (int i = 1 + (skip > 0 ? skip : 0); i < count; ++i) {
    std::string function = "?";
    std::string file;
    Dl_info info{};
    if (::dladdr(frames[i], &info) != 0) {
      if (info.dli_fname != nullptr) file = info.dli_fname;
      if (info.dli_sname != nullptr) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                                         std::free);
        function = status == 0 && demangled ? demangled.get() : info.dli_sname;
      }
    }
    text += "\r\n FileName : " + file + " FullName : " + " Function : " + function + " FileLineNumber : 0";
  }
  return text;
}

}  // namespace hx
