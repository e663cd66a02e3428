// libFuzzer target for the composite formatter: the input is a format text (texts from tables and
// servers become formats) applied to one argument of each kind, the first bytes giving the numbers.
// Every format formats or fails with FormatError, and what it makes is paid for by the format and the
// arguments (alignment padding is bounded for the whole text).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/text/composite_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  int64_t integer = 0;
  double real = 0;
  std::memcpy(&integer, data, 8);
  std::memcpy(&real, data + 8, 8);
  const std::string_view format(reinterpret_cast<const char*>(data) + 16, size - 16);
  const std::vector<hx::FormatArg> args{integer, real, static_cast<float>(real), static_cast<uint64_t>(integer),
                                        static_cast<int32_t>(integer), "text", true, 'c', nullptr};
  try {
    const std::string out = hx::Format(format, args);
    // Every argument's text is at most a few hundred bytes (a double in full), plus the padding bound.
    if (out.size() > format.size() * 400 + 1'000'000 + 400) __builtin_trap();
  } catch (const hx::FormatError&) {
  }
  for (const hx::FormatArg& arg : args) {
    try {
      hx::FormatValue(arg, format);
    } catch (const hx::FormatError&) {
    }
  }
  return 0;
}
