// libFuzzer target for the Content-Range reader of resumed downloads: any header value is read or
// refused; a range read is consistent (0 <= first <= last, last < total) and, written back in the
// header's own form, reads the same.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/update/download/content_range.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view value(reinterpret_cast<const char*>(data), size);
  const std::optional<ContentRange> range = ParseContentRange(value);
  if (!range) return 0;
  if (range->first < 0 || range->first > range->last) __builtin_trap();
  if (range->total && range->last >= *range->total) __builtin_trap();
  const std::string written = "bytes " + std::to_string(range->first) + "-" + std::to_string(range->last) + "/" +
                              (range->total ? std::to_string(*range->total) : std::string("*"));
  const std::optional<ContentRange> again = ParseContentRange(written);
  if (!again || again->first != range->first || again->last != range->last || again->total != range->total) {
    __builtin_trap();
  }
  return 0;
}
