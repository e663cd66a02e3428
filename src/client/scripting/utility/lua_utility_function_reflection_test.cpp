/*
 * Evaluates script expressions against the reflection helpers and compares the printed value and
 * the log. Most cases are rows of a table that Check runs one by one, clearing the log before each
 * so that its error lines belong to that row alone. The line between the two kinds of failure is
 * tested too: a failed lookup, conversion or call logs one error and gives nil, while a wrong
 * argument count or a nil name for GetType raises an error in the script.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/scripting/utility/lua_utility_test_env.h"
#include "client/scripting/utility/reflection/reflection_types.h"

namespace {

// A script expression, tostring of its value, and how many error lines the call logs.
struct Case {
  const char* expression;
  const char* expected;
  // The default of 0 makes a row without further fields also claim that nothing was logged as an
  // error.
  size_t errorLines = 0;
  const char* logged = "";  // a fragment of the logged line
};

class ReflectionHelpersTest : public hx::testing::LuaUtilityTest {
 protected:
  void SetUp() override {
    LuaUtilityTest::SetUp();
    // Comes after the base class has set up the environment, since it runs a script. Leap is 28
    // February of a leap year, so one day more is the 29th and two days more fall in March.
    Run("U = LuaUtilityFunction  Helper = 'TemplatePlugins.Utility.OstavEngineHelperFunc'"
        "  Leap = Std.DateTime.New(2024, 2, 28)");
  }
  std::string LogText() {
    std::string text;
    for (const auto& m : engine::EngineLog::Recent()) text += m.condition + "\n";
    return text;
  }
  size_t ErrorLines() {
    size_t n = 0;
    // Only messages of type Error count; other log messages do not disturb a case.
    for (const auto& m : engine::EngineLog::Recent()) n += m.type == engine::LogType::Error ? 1 : 0;
    return n;
  }
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // Without this, errors of earlier rows would be counted again and a fragment could match an
      // old line.
      engine::EngineLog::ClearRecent();
      EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
      EXPECT_EQ(ErrorLines(), c.errorLines) << c.expression;
      if (*c.logged != '\0') {
        // Exactly one line must hold the fragment, so a failure logged twice fails the case. The
        // whole log is printed to show what was written instead.
        EXPECT_EQ(CountLogged(c.logged), 1u) << c.expression << " logs " << c.logged << "; the log: " << LogText();
      }
    }
  }
};

TEST_F(ReflectionHelpersTest, TypesOnTheAllowListAreFoundByFullNameAndNoOthers) {
  Check({
      {"U.GetType('Std.DateTime').FullName", "Std.DateTime"},
      {"U.GetType('Std.DateTime') == typeof(Std.DateTime)", "true"},
      {"U.GetType('Std.Int32').Name", "Int32"},
      {"U.GetType('Varlin.Utils.Sdk.Ostav.PlatformType').FullName", "Varlin.Utils.Sdk.Ostav.PlatformType"},
      // Registered but not on the list, and no type at all: nothing, and nothing logged.
      {"U.GetType('OstavEngine.GameObject')", "nil"},
      {"U.GetType('CommonVariable')", "nil"},
      {"U.GetType('No.Such.Type')", "nil"},
      {"U.GetType('Std.DateTime, Other.Module')", "nil"},
  });
  // A nil name raises an error in the script, in contrast to the unknown names above, which
  // quietly give nil.
  EXPECT_NE(ErrorOf("U.GetType(nil)").find("Value cannot be null"), std::string::npos);
  // Asks the allow-list directly, so the nil above is tied to the list and not to a failed
  // registration.
  EXPECT_FALSE(hx::reflection::ReflectionTypes::Allows("CommonVariable"));
}

TEST_F(ReflectionHelpersTest, EnumNamesAndValueConversions) {
  Check({
      {"U.StringToEnum('FISH', 'CS.LOCAL_RES_TYPE')", "FISH"},
      {"U.StringToEnum('AUDIO, FISH', 'CS.LOCAL_RES_TYPE')", "EFFECT"},  // 1 | 4
      {"U.StringToEnum(' 9 ', 'CS.LOCAL_RES_TYPE')", "TEXTURE"},
      {"U.StringToEnum('fish', 'CS.LOCAL_RES_TYPE')", "nil", 1, "Requested value 'fish' was not found."},
      {"U.StringToEnum('IntToEnum', 'CS.LOCAL_RES_TYPE')", "nil", 1, "was not found"},
      {"U.StringToEnum('FISH', 'Std.Int32')", "nil", 1, "must be an Enum"},
      {"U.StringToEnum('FISH', 'OstavEngine.GameObject')", "nil", 1, "open to reflection"},
      {"U.ConvertType('12', 'Std.Int32')", "12"},
      {"U.ConvertType(2.5, 'Std.Int32')", "2"},
      {"U.ConvertType(3.5, 'Std.Int64')", "4"},
      {"U.ConvertType(true, 'Std.Byte')", "1"},
      {"U.ConvertType(300, 'Std.Byte')", "nil", 1, "too large or too small for an unsigned byte"},
      {"U.ConvertType('1.5', 'Std.Int32')", "nil", 1, "not in a correct format"},
      {"U.ConvertType(' 1,234.5e1 ', 'Std.Double')", "12345"},
      {"U.ConvertType('1e400', 'Std.Double')", "inf"},
      {"U.ConvertType('abc', 'Std.Double')", "nil", 1, "not in a correct format"},
      {"U.ConvertType(0.1, 'Std.Single')", "0.10000000149012"},
      {"U.ConvertType(12.5, 'Std.String')", "12.5"},
      {"U.ConvertType(false, 'Std.String')", "False"},
      {"U.ConvertType(' TRUE ', 'Std.Boolean')", "true"},
      {"U.ConvertType('yes', 'Std.Boolean')", "nil", 1, "not recognized as a valid Boolean"},
      {"U.ConvertType(nil, 'Std.String')", "nil"},
      {"U.ConvertType(nil, 'Std.Int32')", "nil", 1, "Null object"},
      {"U.ConvertType(Leap, 'Std.DateTime') == Leap", "true"},
      {"U.ConvertType(5, 'Std.DateTime')", "nil", 1, "Invalid cast"},
  });
}

// The flag rows differ by single bits. 24 = 8 + 16 suits a static call and 20 = 4 + 16 a call on
// an object; swapping them gives "not found", and adding 32 gives the non-public error even when
// the public bit is missing. An error thrown inside a constructor or method is caught as well and
// logged with its own text as part of the line.
TEST_F(ReflectionHelpersTest, ConstructorsAndMethodsByNameUnderTheLookupFlags) {
  Check({
      {"U.CreateInstance('Std.DateTime', 2024, 2, 29).Day", "29"},
      {"U.CreateInstance('Std.Int32')", "0"},
      {"U.CreateInstance('CS.LOCAL_RES_TYPE')", "UNKNOWN"},
      {"U.CreateInstance('Std.DateTime', 'x')", "nil", 1, "invalid arguments to ctor method: Std.DateTime.New"},
      {"U.CreateInstance(Helper)", "nil", 1, "No public constructor"},
      {"U.CreateInstance('Std.String')", "nil", 1, "No parameterless constructor"},
      {"U.InvokeStaticMethod_DefaultFlags(Helper, 'GetColorByPercent', 60)", "099ff4"},
      {"U.InvokeStaticMethod_DefaultFlags(Helper, 'IsEmail', 'a@b.cn')", "true"},
      {"U.InvokeStaticMethod_DefaultFlags(Helper, 'GetMD5', 'a')", "nil", 1, "Ambiguous match"},
      {"U.InvokeStaticMethod_DefaultFlags(Helper, 'NoSuchMethod')", "nil", 1, "not found"},
      {"U.InvokeStaticMethod_DefaultFlags(Helper, 'GetVersionToUInt', 'x.y')", "nil", 1, "target of an invocation"},
      {"U.InvokeStaticMethod_DefaultFlags('OstavEngine.Time', 'frameCount')", "nil", 1, "open to reflection"},
      {"U.InvokeStaticMethod(Helper, 'GetColorByPercent', 24, 90)", "f44dff"},
      {"U.InvokeStaticMethod(Helper, 'GetColorByPercent', 8 + 16 + 32, 90)", "nil", 1, "Non-public members"},
      {"U.InvokeStaticMethod(Helper, 'GetColorByPercent', 8 + 32, 90)", "nil", 1, "Non-public members"},
      {"U.InvokeStaticMethod(Helper, 'GetColorByPercent', 4 + 16, 90)", "nil", 1, "not found under the lookup flags"},
      {"U.InvokeMethod_DefaultFlags(Leap, 'AddDays', 1).Day", "29"},
      // From a coroutine's own stack as well.
      {"coroutine.wrap(function() return U.InvokeMethod(Leap, 'AddDays', 20, 1).Day end)()", "29"},
      {"coroutine.wrap(function() return U.StringToEnum('ACTION_SHARE', 'Varlin.Utils.Sdk.Ostav.PlatformAction') "
       "end)()",
       "ACTION_SHARE"},
      {"U.InvokeMethod(Leap, 'AddDays', 4 + 16, 2).Month", "3"},
      {"U.InvokeMethod(Leap, 'AddDays', 4 + 16 + 32, 1)", "nil", 1, "Non-public members"},
      {"U.InvokeMethod(Leap, 'AddDays', 8 + 16, 1)", "nil", 1, "not found under the lookup flags"},
      {"U.InvokeMethod_DefaultFlags(nil, 'AddDays', 1)", "nil", 1, "requires a target"},
      {"U.InvokeMethod_DefaultFlags(12, 'AddDays', 1)", "nil", 1, "not found on a number"},
      {"U.InvokeMethod_DefaultFlags(Std.DateTime, 'AddDays', 1)", "nil", 1, "not found on a table"},
  });
  // A live object of a class that is not on the list, handed to the script as a global: holding it
  // must not open its methods.
  auto ship = world().CreateObject("ship");
  lua().GetTable("_G").Set("Ship", ship);
  Check({{"U.InvokeMethod_DefaultFlags(Ship, 'SetActive', false)", "nil", 1, "is not open to reflection"}});
  // The object would be inactive if SetActive had run before the refusal.
  EXPECT_TRUE(ship->activeSelf()) << "nothing of a refused call runs";
}

TEST_F(ReflectionHelpersTest, AFailureIsOneErrorLineWithItsTraceAndWrongCountsAreTheRegistrysError) {
  // This test reads the log itself without Check, so it has to clear it itself.
  engine::EngineLog::ClearRecent();
  EXPECT_EQ(Eval("U.StringToEnum('Nope', 'CS.LOCAL_RES_TYPE')"), "nil");
  ASSERT_EQ(ErrorLines(), 1u);
  const std::string line = engine::EngineLog::Recent().front().condition;
  // Position 0: the message must open the line, with nothing placed before it.
  EXPECT_EQ(line.find("Requested value 'Nope' was not found."), 0u) << line;
  EXPECT_NE(line.find("堆栈信息"), std::string::npos) << "followed by its stack trace: " << line;

  // The text is the logger's format: one with braces is written in the logger's format-failure form.
  engine::EngineLog::ClearRecent();
  EXPECT_EQ(Eval("U.StringToEnum('{0}', 'CS.LOCAL_RES_TYPE')"), "nil");
  // Counts messages of every type, so the formatting trouble must not add a second line beside the
  // failure.
  ASSERT_EQ(engine::EngineLog::Recent().size(), 1u);
  EXPECT_EQ(engine::EngineLog::Recent().front().condition.find("-----------LogManager.error------ exception -- "), 0u);
  EXPECT_NE(engine::EngineLog::Recent().front().condition.find("Requested value '{0}'"), std::string::npos);

  // The fixed-count helpers are tried with too few or too many arguments. The variadic ones can
  // only get too few: InvokeMethod needs three and gets two here, its flags left out.
  for (const char* call : {"GetType()", "GetType('a', 'b')", "StringToEnum('a')", "ConvertType(1, 'Std.Int32', 2)",
                           "CreateInstance()", "InvokeStaticMethod_DefaultFlags(Helper)",
                           "InvokeStaticMethod(Helper, 'IsEmail')", "InvokeMethod_DefaultFlags(Leap)",
                           "InvokeMethod(Leap, 'AddDays')"}) {
    // The helper's name is the text before the first bracket, so each expected message is built
    // from the call itself.
    const std::string name = std::string(call).substr(0, std::string(call).find('('));
    EXPECT_EQ(ErrorOf(std::string("U.") + call), "invalid arguments to method: LuaUtilityFunction." + name) << call;
  }
}

}  // namespace
