/*
 * Runs one table of header texts through the parser, comparing the numbers of those it must read
 * and expecting nothing from the rest.
 */
#include "client/update/download/content_range.h"

#include <gtest/gtest.h>

namespace {

TEST(ContentRangeTest, OnlyTheExactFormWithAConsistentRangeIsRead) {
  struct Case {
    const char* text;
    bool read;
    int64_t first, last;
    std::optional<int64_t> total;
  };
  // The third row lies beyond 32 bits, so it fails if positions are ever narrowed. In "bytes
  // -5-10/100" the first dash is the sign, which leaves an empty first position.
  const Case cases[] = {
      {"bytes 1000-19999/20000", true, 1000, 19999, 20000},
      {"bytes 0-0/1", true, 0, 0, 1},
      {"bytes 5000000000-5000000009/*", true, 5000000000, 5000000009, std::nullopt},
      {"bytes 1000-19999/1000", false, 0, 0, std::nullopt},   // ends past the total
      {"bytes 20-10/100", false, 0, 0, std::nullopt},         // ends before it starts
      {"bytes -5-10/100", false, 0, 0, std::nullopt},         // signs are no positions
      {"bytes 5-10/-100", false, 0, 0, std::nullopt},
      {"bytes +5-10/100", false, 0, 0, std::nullopt},
      {"bytes  5-10/100", false, 0, 0, std::nullopt},
      {"bytes 5-/100", false, 0, 0, std::nullopt},
      {"bytes 5-10", false, 0, 0, std::nullopt},
      {"bytes 5/10-100", false, 0, 0, std::nullopt},
      {"bytes 99999999999999999999-1/2", false, 0, 0, std::nullopt},
      {"bytes */100", false, 0, 0, std::nullopt},            // the form of a 416 answer
      {"items 0-1/2", false, 0, 0, std::nullopt},
      {"", false, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<ContentRange> range = ParseContentRange(c.text);
    // This has to be an assertion that ends the test: the checks below dereference `range`, which
    // must not happen when it is empty.
    ASSERT_EQ(range.has_value(), c.read);
    // Refused rows hold only filler numbers, so there is nothing to compare.
    if (!c.read) continue;
    EXPECT_EQ(range->first, c.first);
    EXPECT_EQ(range->last, c.last);
    EXPECT_EQ(range->total, c.total);
  }
}

}  // namespace
