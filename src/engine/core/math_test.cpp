#include "engine/core/math.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(MathTest, SaturatingAddClampsInsteadOfOverflowing) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    int64_t a, b, sum;
  };
  const Case cases[] = {{1, 2, 3},           {kMax, 1, kMax},      {kMax - 5, 5, kMax}, {kMax, kMax, kMax},
                        {kMin, -1, kMin},    {kMin, kMax, -1},     {-7, 7, 0},          {kMax, kMin, -1}};
  for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace engine
