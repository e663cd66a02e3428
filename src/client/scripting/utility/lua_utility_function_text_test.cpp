/*
 * Drives the text and number helpers from Lua, so the script binding is exercised along with the
 * C++ code. Each test first runs a line that stores the helper table in the global U, which the
 * later expressions use. Tables of expressions then go through Check, which compares the printed
 * value, or CheckErrors, which looks for a fragment of the raised message. One test also switches
 * the static BaseConfig::showMillesimal and must switch it back, since the flag outlives the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/scripting/utility/lua_utility_test_env.h"

namespace {

struct ExpressionCase {
  const char* expression;  // a script expression
  std::string expected;    // tostring of its value
};

class TextAndNumberHelpersTest : public hx::testing::LuaUtilityTest {
 protected:
  void Check(const std::vector<ExpressionCase>& cases) {
    for (const ExpressionCase& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  }
  void CheckErrors(const std::vector<ExpressionCase>& cases) {
    for (const ExpressionCase& c : cases) {
      // An expression alone is not a Lua statement, so it is wrapped in an assignment to make a
      // chunk that can run.
      const std::string error = ErrorOf(std::string("local _ = ") + c.expression);
      EXPECT_NE(error.find(c.expected), std::string::npos) << c.expression << " raised: " << error;
      // An empty fragment is found in every string, so without this check a case with no expected
      // text would pass even when nothing was raised.
      EXPECT_FALSE(c.expected.empty());
    }
  }
};

// Covers the lossy direction as well: in 'a\255b\228\185' the stray byte and the cut three-byte
// sequence each become a single U+FFFD. Null is an error for the helpers that require bytes, but
// an empty string for BytesToString.
TEST_F(TextAndNumberHelpersTest, BytesAndTextConvertInUtf8AndAscii) {
  Run("U = LuaUtilityFunction");
  Check({
      {"#U.StringToUTF8Bytes('鱼a')", "4"},
      {"U.StringToUTF8Bytes('鱼a')", "鱼a"},
      {"U.UTF8BytesToString(bytes.new('a\\255b\\228\\185'))", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {"U.BytesToString(nil)", ""},
      {"U.BytesToString(bytes.new(''))", ""},
      {"U.BytesToString('\\233\\177\\188')", "鱼"},
      {"U.StringToASCIIBytes('a鱼😀~')", "a??~"},  // one "?" per character, not per unit
      {"U.ASCIIBytesToString('a\\128\\255z')", "a??z"},
  });
  CheckErrors({
      {"U.StringToUTF8Bytes(nil)", "bad argument #1"},
      {"U.UTF8BytesToString(nil)", "invalid arguments to method: LuaUtilityFunction.UTF8BytesToString"},
      {"U.StringToASCIIBytes(nil)", "bad argument #1"},
      {"U.ASCIIBytesToString(nil)", "invalid arguments to method: LuaUtilityFunction.ASCIIBytesToString"},
  });
}

// The two decoders differ on purpose-made inputs: UnEscapeURL turns '+' into a space and a bad
// byte into U+FFFD, while UnescapeDataString leaves both as they were written.
TEST_F(TextAndNumberHelpersTest, UrlEscapesRoundTripWithNonAsciiText) {
  Run("U = LuaUtilityFunction");
  Check({
      {"U.EscapeURL('a b&c')", "a+b%26c"},
      {"U.EscapeURL('鱼')", "%e9%b1%bc"},
      {"U.EscapeURL('&;:<>=?\\'/\\\\!#%+$,{}^[]@|\"`')",
       "%26%3b%3a%3c%3e%3d%3f%27%2f%5c%21%23%25%2b%24%2c%7b%7d%5e%5b%5d%40%7c%22%60"},
      {"U.EscapeURL('()*-._~Az09')", "()*-._~Az09"},
      {"U.EscapeURL('\\31\\127')", "%1f%7f"},
      {"U.UnEscapeURL('a+b%26c%E9%b1%bc')", "a b&c鱼"},
      {"U.UnEscapeURL('%zz%4')", "%zz%4"},
      {"U.UnEscapeURL('%ff')", "\xEF\xBF\xBD"},
      {"U.UnescapeDataString('a%20b')", "a b"},
      {"U.UnescapeDataString('a+b')", "a+b"},
      {"U.UnescapeDataString('%E9%B1%BC%41')", "鱼A"},
      {"U.UnescapeDataString('%E9%B1')", "%E9%B1"},  // a cut sequence stays as written
      {"U.UnescapeDataString('%41%ff%42%zz%')", "A%ffB%zz%"},
      {"U.UnescapeDataString('%C3%A9%C3')", "é%C3"},
      {"U.UnescapeDataString('%EF%BF%BD')", "\xEF\xBF\xBD"},
  });
  for (const char* text : {"鱼 a+b/c?d=é%&", "日本語 テキスト", "\\1\\127 ~"}) {
    const std::string quoted = std::string("'") + text + "'";
    EXPECT_EQ(Eval("U.UnEscapeURL(U.EscapeURL(" + quoted + ")) == " + quoted), "true") << text;
    // UnescapeDataString does not read '+' as a space, so each plus is rewritten to %20 first. In
    // Lua patterns '%+' is a literal plus and '%%' a literal percent. The outer parentheses drop
    // gsub's second result, the replacement count.
    EXPECT_EQ(Eval("U.UnescapeDataString((U.EscapeURL(" + quoted + "):gsub('%+', '%%20'))) == " + quoted), "true")
        << text;
  }
}

TEST_F(TextAndNumberHelpersTest, BinaryDigitsAndTheProgramsNumberTexts) {
  Run("U = LuaUtilityFunction");
  // -1 as a 64-bit two's complement number is 64 ones. For -2 only the last digit is 0, so
  // characters 60 to 64 read 11110.
  const std::string ones(64, '1');
  // The width given to X2NumberAddBit is a minimum: '5' at width 2 keeps all three digits, and -1
  // at width 70 gets six zeros before its 64 ones.
  Check({
      {"U.NumberToX2String(5)", "101"},
      {"U.NumberToX2String(0)", "0"},
      {"U.NumberToX2String(-1)", ones},
      {"U.NumberToX2String(-2):sub(60)", "11110"},
      {"U.X2NumberAddBit('5', 8)", "00000101"},
      {"U.X2NumberAddBit('5', 2)", "101"},
      {"U.X2NumberAddBit(' -1 ', 70)", "000000" + ones},
      {"U.X2NumberAddBit('+6', 4)", "0110"},
      {"U.Millesimal(1234.9, 1)", "1234.9"},
      {"U.Millesimal(0.1, 1)", "0.1"},
  });
  // From here the grouping is on. It shows with 0 and 2 as the second argument, while 1 gives the
  // plain 1234.9 either way.
  BaseConfig::showMillesimal = true;
  Check({
      {"U.Millesimal(1234.9, 0)", "1,234"},  // cut, not rounded
      {"U.Millesimal(-1234567.9, 2)", "-1,234,567"},
      {"U.Millesimal(0.5, 0)", "0"},
      {"U.Millesimal(1234.9, 1)", "1234.9"},
  });
  // The flag is static, so it is turned off before the next cases and for whichever tests run
  // later in this process.
  BaseConfig::showMillesimal = false;
  Check({{"U.Millesimal(1234.9, 0)", "1234"}, {"U.Millesimal(1/0, 0)", "9223372036854775807"}});
  CheckErrors({
      {"U.X2NumberAddBit('1.5', 8)", "Input string was not in a correct format."},
      {"U.X2NumberAddBit('five', 8)", "Input string was not in a correct format."},
      {"U.X2NumberAddBit('99999999999999999999', 8)", "too large or too small for an Int64"},
  });
}

TEST_F(TextAndNumberHelpersTest, RoundingAndNumericFormats) {
  Run("U = LuaUtilityFunction");
  // Ties go to the even neighbour: 0.125 scaled by 100 is 12.5 and gives 0.12, 0.375 is 37.5 and
  // gives 0.38. NumberToString differs, taking 1234.5 with 'N0' up to 1,235.
  Check({
      {"U.Round(2.5, 0)", "2"},
      {"U.Round(3.5, 0)", "4"},
      {"U.Round(-2.5, 0)", "-2"},
      {"U.Round(0.125, 2)", "0.12"},
      {"U.Round(0.375, 2)", "0.38"},
      {"U.Round(2.675, 2)", "2.68"},  // scaled by 100 it is the tie 267.5 in binary
      {"U.Round(1.005, 2)", "1"},     // 100.49999999999999 scaled: no tie
      {"U.Round(1.23456789, 15)", "1.23456789"},
      {"U.Round(12345678901234567, 3)", "1.2345678901235e+16"},
      // The Part's examples and the usual patterns.
      {"U.NumberToString(1234.5678, 'F2')", "1234.57"},
      {"U.NumberToString(1234.5, 'N0')", "1,235"},
      {"U.NumberToString(-1234567.891, 'N2')", "-1,234,567.89"},
      {"U.NumberToString(0.5, 'F3')", "0.500"},
      {"U.NumberToString(1234.5, '#,##0.00')", "1,234.50"},
      {"U.NumberToString(0.05, '0.0')", "0.1"},
      {"U.NumberToString(7, '000')", "007"},
      {"U.NumberToString(2.5, '#.##')", "2.5"},
      {"U.NumberToString(0.125, 'P1')", "12.5 %"},
      {"U.NumberToString(1234.5, 'E2')", "1.23E+003"},
      {"U.NumberToString(0.1, '')", "0.1"},
      {"U.NumberToString(1e15, 'G')", "1E+15"},
  });
  CheckErrors({
      {"U.Round(1, 16)", "Rounding digits must be between 0 and 15"},
      {"U.Round(1, -1)", "Rounding digits must be between 0 and 15"},
      {"U.NumberToString(12, 'D2')", "is not valid"},
      {"U.NumberToString(12, 'Q')", "is not valid"},
      {"U.NumberToString(12, '0;0')", "Unsupported number format"},
  });
}

}  // namespace
