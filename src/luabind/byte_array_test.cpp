/*
 * Checks that a byte array handed to Lua stays the same vector on both sides, and that wrong
 * indexes, values and argument types come back as Lua errors. Each test gets a fresh Lua state in
 * which the global arr is a handle on the fixture's own vector, so a test can change the bytes
 * from either side and look from the other. Scripts run through RunLua, whose result is compared
 * with an empty string for success or searched for the expected error text.
 */
#include "luabind/byte_array.h"

#include <gtest/gtest.h>

#include "luabind/modules/lua_test_util.h"

namespace luabind {
namespace {

using test_util::RunLua;

class ByteArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenByteArray(L);
    PushByteArray(L, bytes);
    lua_setglobal(L, "arr");
  }

  // The order of these members matters: L is taken from state, so state has to be initialised
  // first.
  test_util::StatePtr state = test_util::NewState();
  lua_State* L = state.get();
  SharedBytes bytes = std::make_shared<std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3});
};

TEST_F(ByteArrayTest, InPlaceChangesAreSeenOnBothSides) {
  ASSERT_EQ(RunLua(L, "assert(#arr == 3 and arr[0] == 1 and arr[2] == 3); arr[1] = 200"), "");
  EXPECT_EQ((*bytes)[1], 200);

  // Growing the vector may move its storage; the handle still sees the new byte because it refers
  // to the vector, not to its data.
  bytes->push_back(9);
  (*bytes)[0] = 7;
  EXPECT_EQ(RunLua(L, "assert(#arr == 4, #arr); assert(arr[3] == 9 and arr[0] == 7)"), "");

  // A second push of the same vector is another handle on the same bytes.
  PushByteArray(L, bytes);
  lua_setglobal(L, "again");
  ASSERT_EQ(RunLua(L, "again[2] = 0"), "");
  EXPECT_EQ((*bytes)[2], 0);
}

TEST_F(ByteArrayTest, BadIndexOrValueIsALuaError) {
  struct Case {
    const char* script;
    const char* message;
  };
  // Valid indexes are 0 to 2 here. 0/0 is NaN, which fails every range comparison, so it is
  // refused as out of range too.
  const Case cases[] = {
      {"return arr[3]", "out of range [0, 3)"},
      {"return arr[-1]", "out of range"},
      {"return arr[0.5]", "out of range"},
      {"return arr[0/0]", "out of range"},
      {"arr[3] = 1", "out of range"},
      {"arr[0] = 256", "byte value"},
      {"arr[0] = -1", "byte value"},
      {"arr[0] = 1.5", "byte value"},
      {"arr[0] = 'x'", "number expected"},
      {"arr[{}] = 1", "number expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_NE(RunLua(L, c.script).find(c.message), std::string::npos) << RunLua(L, c.script);
  }
  // Index and value are both checked before the store, so the refused writes must leave the bytes
  // as they were.
  EXPECT_EQ(*bytes, (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(ByteArrayTest, ConvertsToAndFromLuaStrings) {
  // In this raw string the escapes reach Lua unchanged, so Lua makes the zero byte: the string has
  // 4 bytes, and made[3] is 99, the code of c.
  ASSERT_EQ(RunLua(L, R"(
    assert(tostring(arr) == "\1\2\3")
    assert(arr:ToString() == "\1\2\3")
    local made = bytes.new("ab\0c")
    assert(#made == 4 and made[2] == 0 and made[3] == 99)
    made[0] = 65
    assert(tostring(made) == "Ab\0c")
    assert(#bytes.new("") == 0 and tostring(bytes.new("")) == "")
    return made
  )"), "");
  // The array the script returned is read back from the global RESULT.
  lua_getglobal(L, "RESULT");
  SharedBytes made = ToByteArray(L, -1);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(*made, (std::vector<uint8_t>{'A', 'b', 0, 'c'}));
  lua_pushliteral(L, "not an array");
  EXPECT_EQ(ToByteArray(L, -1), nullptr);
  lua_pop(L, 2);
}

// Lets a script call CheckBytesView, so that the type error it raises happens inside a running Lua
// call and reaches the test as text.
int ViewLength(lua_State* L) {
  lua_pushnumber(L, static_cast<lua_Number>(CheckBytesView(L, 1).size()));
  return 1;
}

TEST_F(ByteArrayTest, BytesViewTakesStringsAndByteArraysOnly) {
  lua_pushcfunction(L, ViewLength);
  lua_setglobal(L, "view_length");
  EXPECT_EQ(RunLua(L, R"(
    assert(view_length("abcd") == 4)
    assert(view_length(arr) == 3)
    assert(view_length(bytes.new("")) == 0)
  )"), "");
  // The number 12 is refused although Lua would convert it to a string, because the type itself is
  // tested. io.stdout is a userdata as well, but with another metatable.
  for (const char* bad : {"view_length(12)", "view_length({})", "view_length(nil)", "view_length(io.stdout)"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(RunLua(L, bad).find("string or byte array expected"), std::string::npos);
  }
}

}  // namespace
}  // namespace luabind
