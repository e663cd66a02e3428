/*
 * Pins the formatter's output through a table of format, arguments and exact expected text, all
 * run by one parameterised body that calls Format directly. Separate tests cover what a table of
 * texts cannot show: that malformed formats throw FormatError with a message, that an object is
 * asked for its text once, and that FormatTo keeps what the builder already holds. No state passes
 * from one test to the next.
 */
#include "client/core/text/composite_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace hx {
namespace {

struct Case {
  const char* fmt;
  // gtest stores the cases until the tests run, so these arguments outlive the expressions that
  // build them. Literals are referenced and have static storage; a std::string has to come in as
  // an rvalue so that the argument owns its text.
  std::vector<FormatArg> args;
  const char* expected;
};

class FormatCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormatCases, ProducesExpectedText) {
  const Case& c = GetParam();
  EXPECT_EQ(Format(c.fmt, c.args), c.expected) << "format: " << c.fmt;
}

// How close values part: 0.125 is exact in binary, so F2 meets a true tie and gives 0.13, while
// 0.995 is stored slightly below its decimal form and gives 0.99. A sign is dropped when rounding
// leaves zero: -0.001 under F2 is "0.00". '#' prints nothing for a zero, so "###,###" turns 0 into
// an empty text. Hexadecimal keeps the width of the argument's type, which is why int8_t{-1} is
// "ff".
INSTANTIATE_TEST_SUITE_P(
    Composite, FormatCases,
    ::testing::Values(
        // Items, braces, ordinary text forms.
        Case{"update() : {0}", {"boom"}, "update() : boom"}, Case{"x={0}", {5}, "x=5"},
        Case{"{1}{0}{1}", {1, 2}, "212"}, Case{"{{{0}}}", {7}, "{7}"}, Case{"}}{{", {}, "}{"},
        Case{"{0}|{1}", {true, false}, "True|False"}, Case{"[{0}]", {nullptr}, "[]"},
        Case{"[{0}]", {std::optional<int>{}}, "[]"}, Case{"[{0}]", {std::optional<int>{3}}, "[3]"},
        Case{"{0}", {std::string("owned")}, "owned"}, Case{"{0}", {'c'}, "c"},
        Case{"{0} {1} {2}", {int8_t{-8}, uint8_t{200}, int16_t{-300}}, "-8 200 -300"},
        Case{"{0}", {std::numeric_limits<int64_t>::min()}, "-9223372036854775808"},
        Case{"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
        Case{"{0} {1} {2}", {0.1, 2.5, -0.5}, "0.1 2.5 -0.5"}, Case{"{0}", {0.1f}, "0.1"},
        Case{"{0}", {1.0 / 3.0}, "0.3333333333333333"}, Case{"{0}", {123456789012.0}, "123456789012"},
        Case{"{0} {1}", {1e15, 1e-5}, "1E+15 1E-05"}, Case{"{0}", {0.0001}, "0.0001"},
        Case{"{0} {1}", {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::infinity()},
             "NaN -Infinity"},
        // F and F-n, ties half away from zero on the exact decimal value.
        Case{"{0:F2}", {3.14159}, "3.14"}, Case{"{1:F}", {0, 2.0}, "2.00"}, Case{"{0:F2}", {0.125}, "0.13"},
        Case{"{0:F2}", {-0.125}, "-0.13"}, Case{"{0:F2}", {2.675}, "2.67"},  // 2.675 is 2.67499999... in binary
        Case{"{0:F1}", {0.25f}, "0.3"}, Case{"{0:F0}", {2.5}, "3"}, Case{"{0:F2}", {-0.001}, "0.00"},
        Case{"{0:F2}", {5}, "5.00"}, Case{"{0:F3}", {1e20}, "100000000000000000000.000"},
        Case{"{0:F2}", {0.995}, "0.99"}, Case{"{0:F2}", {9.995}, "9.99"}, Case{"{0:F1}", {9.95}, "9.9"},
        Case{"{0:F1}", {0.05}, "0.1"}, Case{"{0:F2}", {99.999}, "100.00"},
        // Custom patterns.
        Case{"{0:0.0} ms ({1:0.} fps)", {16.66, 59.5}, "16.7 ms (60 fps)"}, Case{"{0:0.}", {2.5}, "3"},
        Case{"{0:0.}", {-2.5}, "-3"}, Case{"{0:0.0}", {0.04}, "0.0"}, Case{"{0:0.0}", {7}, "7.0"},
        Case{"{0:###,###}", {1234567}, "1,234,567"}, Case{"{0:###,###}", {-1234}, "-1,234"},
        Case{"{0:###,###}", {0}, ""}, Case{"{0:#,##0.00}", {1234.5}, "1,234.50"}, Case{"{0:#.##}", {2.0}, "2"},
        Case{"{0:#.##}", {0.5}, ".5"}, Case{"{0:#.##}", {1.005}, "1"}, Case{"{0:#.##}", {1234.567}, "1234.57"},
        Case{"{0:000}", {7}, "007"}, Case{"{0:00-00}", {1234}, "12-34"}, Case{"{0:'#'0}", {5}, "#5"},
        Case{"{0:.00}", {12.5}, "12.50"},
        // N (grouped fixed point), P (percent of the exact digits) and E (three exponent digits).
        Case{"{0:N2}", {1234567.891}, "1,234,567.89"}, Case{"{0:N0}", {-1234.5}, "-1,235"},
        Case{"{0:N}", {0.125}, "0.13"}, Case{"{0:N1}", {999.96}, "1,000.0"}, Case{"{0:N0}", {123}, "123"},
        Case{"{0:N2}", {int64_t{-1234567}}, "-1,234,567.00"}, Case{"{0:n3}", {1e6}, "1,000,000.000"},
        Case{"{0:P1}", {0.1234}, "12.3 %"}, Case{"{0:P}", {-12.5}, "-1,250.00 %"}, Case{"{0:P0}", {1}, "100 %"},
        Case{"{0:P2}", {0.29}, "29.00 %"},  // 0.29 * 100 in binary is 28.999999999999996
        Case{"{0:E}", {1234.5678}, "1.234568E+003"}, Case{"{0:e2}", {-0.000123456}, "-1.23e-004"},
        Case{"{0:E2}", {9.999}, "1.00E+001"}, Case{"{0:E0}", {0.0}, "0E+000"}, Case{"{0:E3}", {120}, "1.200E+002"},
        // D, G, X and alignment.
        Case{"{0:D2}:{1:D2}", {5, 123}, "05:123"}, Case{"{0:D3}", {-5}, "-005"},
        Case{"{0}.{1:D2}.{2}.{3}", {1, 2, 3, 4}, "1.02.3.4"}, Case{"{0:G3}", {1.125f}, "1.13"},
        Case{"{0:G3}", {12345.0}, "1.23E+04"}, Case{"{0:X2}", {255}, "FF"}, Case{"{0:x}", {int8_t{-1}}, "ff"},
        Case{"{0,4}|{1,-4}|", {7, "ab"}, "   7|ab  |"},
        // Formats are ignored for values that are not numbers.
        Case{"{0:F2}{1:0.0}", {"text", true}, "textTrue"}));

TEST(CompositeFormat, FailuresThrowFormatErrorWithAReason) {
  const std::vector<FormatArg> one{1};
  // With a single argument, "{1}" is well formed but points past the list. "{0:0.0;0}" and
  // "{0:0%}" show that ';' and '%' in a custom pattern are refused rather than copied as literal
  // text.
  for (const char* bad : {"{", "}", "a{0", "{0", "{x}", "{1}", "{0:F2", "{0,}", "{0:Q}", "{0:0.0;0}", "{0:0%}",
                          "{0:#,}", "{0:D}"}) {
    // D accepts integers, so with the shared argument 1 this format would succeed; it needs a
    // fraction to fail.
    const std::vector<FormatArg> args = std::string_view(bad) == "{0:D}" ? std::vector<FormatArg>{1.5} : one;
    try {
      Format(bad, args);
      // ADD_FAILURE does not throw, so the loop goes on and reports every bad format that was
      // accepted.
      ADD_FAILURE() << "no failure for " << bad;
    } catch (const FormatError& e) {
      EXPECT_GT(std::string_view(e.what()).size(), 10u) << bad;
    }
  }
  EXPECT_THAT([] { Format("{2}", std::vector<FormatArg>{1}); },
              ::testing::ThrowsMessage<FormatError>(::testing::HasSubstr("argument list")));
  // A text from a table asking for a megabyte of padding ten thousand times: refused, not 10 GB.
  std::string padded;
  for (int i = 0; i < 10000; ++i) padded += "{0,999999}";
  EXPECT_THAT([&] { Format(padded, one); }, ::testing::ThrowsMessage<FormatError>(::testing::HasSubstr("alignment")));
  // A single item of this width still passes, because the bound counts the padding of the whole
  // text: here 999,998 blanks beside the digit "1".
  EXPECT_EQ(Format("{0,999999}", one).size(), 999999u);
}

// ToString is const, as the formatter's concept requires, so the count is kept through a pointer
// to the test's own variable.
struct Counted {
  int* calls;
  std::string ToString() const {
    ++*calls;
    return "counted";
  }
};

TEST(CompositeFormat, VariadicFormInsertsObjectsWithTheirOwnText) {
  int calls = 0;
  const std::string name = "fish";
  // The argument keeps just the address of the Counted temporary, which lives until the end of
  // this full expression. 2.25 is exact in binary, so F1 rounds the tie away from zero to 2.3.
  EXPECT_EQ(FormatV("{0} has {1:F1}kg, {2}", name, 2.25, Counted{&calls}), "fish has 2.3kg, counted");
  // One call means that neither building the argument nor measuring the text runs ToString a
  // second time.
  EXPECT_EQ(calls, 1);
  // With no arguments the helper's array still has its one spare element, so it never has zero
  // length.
  EXPECT_EQ(FormatV("plain"), "plain");
}

TEST(CompositeFormat, FormatToAppendsToAReusedBuilder) {
  std::string builder = "a";
  const FormatArg args[] = {1.5};
  FormatTo(builder, " {0:F2}", args);
  FormatTo(builder, " {0:0.}", args);
  // 1.5 under "0." is a tie and becomes 2, with no decimal point printed.
  EXPECT_EQ(builder, "a 1.50 2");
}

}  // namespace
}  // namespace hx
