/*
 * Checks the depth limit and the error reports of ParseJson and TryParseJson. Two builders make
 * texts of an exact nesting depth, and the tests feed them in on both sides of a limit. The
 * message is checked as well as the refusal, because a depth refusal and a syntax error share one
 * exception type.
 */
#include "engine/text/bounded_json.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

std::string NestedArrays(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

// The innermost 1 is no container, so the nesting equals the count: depth 2 gives {"a":{"a":1}}.
std::string NestedObjects(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  for (int i = 0; i < depth; ++i) text += "}";
  return text;
}

TEST(BoundedJsonTest, NestingUpToTheLimitParsesAndOneLevelMoreIsRefused) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // With the limit at 64, the outer array and object take two levels: 62 arrays inside reach 64
  // and pass, 63 reach 65 and fail.
  const Case cases[] = {
      {NestedArrays(kMaxJsonDepth), true},
      {NestedArrays(kMaxJsonDepth + 1), false},
      {NestedObjects(kMaxJsonDepth), true},
      {NestedObjects(kMaxJsonDepth + 1), false},
      // Mixed containers count alike; brackets inside texts are no nesting.
      {"[{\"k\":" + NestedArrays(kMaxJsonDepth - 2) + "}]", true},
      {"[{\"k\":" + NestedArrays(kMaxJsonDepth - 1) + "}]", false},
      {"[\"" + std::string(1000, '[') + "\"]", true},
      // An escaped quote keeps the text open; an escaped backslash before the quote closes it.
      {"[\"\\\"" + std::string(1000, '[') + "\"]", true},
      {"[\"\\\\\"," + NestedArrays(kMaxJsonDepth) + "]", false},
      {"7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string why;
    EXPECT_EQ(TryParseJson(c.text, &why).has_value(), c.accepted) << why;
    if (!c.accepted) {
      EXPECT_NE(why.find("nested deeper than 64"), std::string::npos) << why;
    }
  }
  EXPECT_TRUE(TryParseJson(NestedArrays(3), nullptr, 3));
  EXPECT_FALSE(TryParseJson(NestedArrays(4), nullptr, 3));
}

TEST(BoundedJsonTest, AHundredThousandLevelsAreRefusedAndTheValueIsUsable) {
  // 200 KB of brackets: parsed whole, it would be a value no copy or dump survives.
  EXPECT_THROW(ParseJson(NestedArrays(100000)), JsonReadError);
  // The scan throws at the 65th brace, so the missing closers never matter.
  const std::string unclosed(100000, '{');
  EXPECT_THROW(ParseJson(unclosed), JsonReadError);

  const nlohmann::json value = ParseJson(std::string(R"({"a":[1,{"b":null}],"c":"x"})"));
  const nlohmann::json copy = value;
  EXPECT_EQ(copy["a"][1].dump(), R"({"b":null})");
}

TEST(BoundedJsonTest, SyntaxErrorsAreReportedWithTheirPlace) {
  // Each text is shallow enough to pass the scan and fails in the parser; "[1] 2" fails because
  // one value must span the whole text.
  for (const char* text : {"", "{", "[1,]", "{\"a\" 1}", "nul", "[1] 2"}) {
    SCOPED_TRACE(text);
    std::string why;
    EXPECT_FALSE(TryParseJson(text, &why));
    EXPECT_NE(why.find("not valid JSON"), std::string::npos) << why;
  }
  const std::string bytes = R"({"n":5})";
  EXPECT_EQ(ParseJson(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()))["n"], 5);
}

}  // namespace
}  // namespace engine
