/*
 * Checks the hex, percent and decimal helpers with literal inputs and results, including input
 * they must refuse or leave as it stands.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/decimal.h"
#include "engine/text/hex.h"
#include "engine/text/percent.h"

namespace engine {
namespace {

TEST(TextHelpersTest, HexEncodesBothCasesAndDecodesDigits) {
  const std::vector<uint8_t> bytes{0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(hex::Encode(bytes), "000fa5ff");
  EXPECT_EQ(hex::Encode(bytes, hex::Case::Upper), "000FA5FF");
  EXPECT_EQ(hex::Encode(std::string_view("\x01\xfe", 2)), "01fe");
  EXPECT_EQ(hex::DigitValue('7'), 7);
  EXPECT_EQ(hex::DigitValue('b'), 11);
  EXPECT_EQ(hex::DigitValue('F'), 15);
  EXPECT_EQ(hex::DigitValue('g'), -1);
}

TEST(TextHelpersTest, PercentRoundTripAndLooseEscapes) {
  EXPECT_EQ(PercentEncode("a b/c~ü"), "a%20b%2Fc~%C3%BC");
  EXPECT_EQ(PercentEncode("dir/file name", "/"), "dir/file%20name");
  EXPECT_EQ(PercentDecode("a%20b%2fc%C3%BC"), "a b/c\xC3\xBC");
  EXPECT_EQ(PercentDecode("100%"), "100%");
  // z is no hex digit and %4 lacks its second one, so both stay as text.
  EXPECT_EQ(PercentDecode("%zz%4"), "%zz%4");
}

TEST(TextHelpersTest, StrictDecimalTakesOnlyAWholeNumber) {
  struct Case {
    const char* text;
    std::optional<int32_t> expected;
  };
  // 2147483647 is the largest int32_t and 2147483648 is one past it; "+-1" shows that a plus does
  // not let a second sign through.
  const Case cases[] = {
      {"42", 42},           {" \t-7 ", -7},        {"+15", 15},           {"2147483647", 2147483647},
      {"2147483648", {}},   {"", {}},              {"  ", {}},            {"+", {}},
      {"+-1", {}},          {"12a", {}},           {"1 2", {}},           {"0x10", {}},
      {"1.5", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimal<int32_t>(c.text), c.expected) << '"' << c.text << '"';
  // from_chars takes no minus sign for an unsigned type.
  EXPECT_EQ(ParseDecimal<uint32_t>("-1"), std::nullopt);
  EXPECT_EQ(ParseDecimal<int64_t>("9000000000"), 9000000000);
  // The second argument replaces the default blanks, so line ends are trimmed here.
  EXPECT_EQ(ParseDecimal<uint32_t>("\r\n5\n", " \t\r\n"), 5u);
}

}  // namespace
}  // namespace engine
