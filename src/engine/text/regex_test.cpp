#include "engine/text/regex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace engine {
namespace {

TEST(RegexTest, MatchesReplacesAndSplitsByteOffsets) {
  const Regex digits("(\\d)(x)?");
  const RegexMatch m = digits.Match("ab7c");
  ASSERT_TRUE(m.success);
  EXPECT_EQ(m.index, 2);
  EXPECT_EQ(m.value, "7");
  ASSERT_EQ(m.groups.size(), 3u);
  EXPECT_EQ(m.groups[2], "");  // took no part
  EXPECT_EQ(digits.Matches("1a2b3").size(), 3u);
  EXPECT_EQ(Regex("ü").Match("aü").index, 1);  // bytes, not characters
  EXPECT_EQ(digits.Replace("a1b2", "[$1]"), "a[1]b[2]");
  EXPECT_EQ(digits.Replace("a1b2", [](const RegexMatch& x) { return x.value + x.value; }), "a11b22");
  // An empty match moves on, so the walk ends; splitting keeps empty parts between separators.
  EXPECT_EQ(Regex("x*").Matches("ab").size(), 3u);
  EXPECT_EQ(Regex(",").Split("a,,b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_FALSE(Regex("^b").IsMatch("ab"));
  EXPECT_FALSE(Regex("a").IsMatch(std::string("\xff\xfe", 2)));  // not UTF-8: no match, no error
}

TEST(RegexTest, BadPatternsAndRunawayMatchesAreErrors) {
  EXPECT_THROW(Regex("(a"), std::invalid_argument);
  const Regex runaway("(a+)+$");
  EXPECT_THROW(runaway.IsMatch(std::string(40, 'a') + "b"), std::runtime_error);
}

}  // namespace
}  // namespace engine
