/*
 * Pins which JSON values read as integers and what text each kind of value gives, with numbers and
 * their decimal texts side by side.
 */
#include "client/core/text/json_numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonNumbersTest, IntegersFromNumbersAndDecimalTexts) {
  using nlohmann::json;
  struct Case {
    json value;
    std::optional<int64_t> expected;
  };
  // An expected {} means none. The numbers 2.5 and 3.5 go to their even neighbours 2 and 4, but
  // the text "1.5" gives none, as texts are not rounded.
  const std::vector<Case> cases = {
      {json(42), 42},        {json(-7), -7},           {json(2.5), 2},          {json(3.5), 4},
      {json(-2.5), -2},      {json(" 12 "), 12},       {json("+5"), 5},         {json("-5"), -5},
      {json("+-5"), {}},     {json("1.5"), {}},        {json(""), {}},          {json(true), {}},
      {json(nullptr), {}},   {json(1e300), {}},        {json("99999999999999999999"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(hx::JsonRoundedInteger(c.value), c.expected) << c.value.dump();
}

TEST(JsonNumbersTest, TextForms) {
  using nlohmann::json;
  EXPECT_EQ(hx::JsonTextForm(json("a b")), "a b");
  EXPECT_EQ(hx::JsonTextForm(json(1.0)), "1");
  EXPECT_EQ(hx::JsonTextForm(json(1.25)), "1.25");
  EXPECT_EQ(hx::JsonTextForm(json(true)), "True");
  EXPECT_EQ(hx::JsonTextForm(json(nullptr)), "");
  EXPECT_EQ(hx::JsonTextForm(json::array({1})), "[1]");
}

}  // namespace
