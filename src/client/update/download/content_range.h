#pragma once
// The Content-Range header of a 206 answer, "bytes first-last/total" (total "*" when the server does not
// know it), read strictly: a resumed download appends only what the server says it sent.

#include <cstdint>
#include <optional>
#include <string_view>

struct ContentRange {
  int64_t first = 0;
  int64_t last = 0;                  // inclusive
  std::optional<int64_t> total;      // none for "*"
};

// None unless the text is exactly that form with decimal digits only, first <= last, and last < total
// when the total is given.
std::optional<ContentRange> ParseContentRange(std::string_view value);
