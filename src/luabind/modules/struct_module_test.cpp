/*
 * Runs the struct module from real Lua code: the fixture opens it in a fresh state, and the tests
 * pass chunks to RunLua. An empty result from RunLua means the chunk succeeded; otherwise it is
 * the error text. One test compares exact encodings in both directions, one covers positions,
 * counted strings, byte arrays and truncation, and one lists calls that must raise an error.
 * Expected bytes are written out by hand, so a layout change shows up even if packing and
 * unpacking change together.
 */
#include "luabind/modules/struct_module.h"

#include <string>

#include <gtest/gtest.h>

#include "luabind/byte_array.h"
#include "luabind/modules/lua_test_util.h"

namespace {

using namespace std::string_literals;
using luabind::test_util::Hex;
using luabind::test_util::ResultString;
using luabind::test_util::RunLua;

class StructTest : public ::testing::Test {
 protected:
  void SetUp() override {
    luabind::test_util::OpenModule(L, luaopen_struct, "struct");
    luabind::OpenByteArray(L);
  }

  // Must stay declared before L: members are initialized in declaration order, and L is read from
  // it. GoogleTest builds a new fixture for each test, so the globals one test sets don't reach
  // the next.
  luabind::test_util::StatePtr state = luabind::test_util::NewState();
  lua_State* L = state.get();
};

// Packing `values` with `format` gives `bytes`, and unpacking `bytes` gives the values back.
struct RoundTrip {
  const char* format;
  // Pasted both into the argument list of struct.pack and into a table constructor, so it has to
  // be valid in both places.
  const char* values;  // a Lua expression list
  // A std::string built with the s suffix, because many rows contain zero bytes that would cut a C
  // string short.
  std::string bytes;
};

TEST_F(StructTest, EachFormatLetterPacksToKnownBytesAndBack) {
  // In "!2<bi" the alignment is capped at 2, so the int after the single byte starts at offset 2
  // instead of 4: 01, one zero of padding, then 02 00 00 00. Values are later compared with ==, so
  // the 'f' rows use 1.5 and -0.25, which a 4-byte float holds exactly; 0.1 would not survive and
  // appears only with 'd'.
  const RoundTrip cases[] = {
      {"b", "-2", "\xfe"s},
      {"B", "254", "\xfe"s},
      {"<h", "-2", "\xfe\xff"s},
      {">H", "258", "\x01\x02"s},
      {"<l", "-1", "\xff\xff\xff\xff\xff\xff\xff\xff"s},
      {">L", "1", "\0\0\0\0\0\0\0\x01"s},
      {"<T", "5", "\x05\0\0\0\0\0\0\0"s},
      {"<i", "-2", "\xfe\xff\xff\xff"s},
      {"=i", "-2", "\xfe\xff\xff\xff"s},  // the test hosts are little endian
      {">i3", "-2", "\xff\xff\xfe"s},
      {"<I2", "65535", "\xff\xff"s},
      {">i8", "-1234567890123", "\xff\xff\xfe\xe0\x8e\x04\xfb\x35"s},
      {"<I8", "2^53", "\0\0\0\0\0\0\x20\0"s},
      {"<i10", "-1", std::string(10, '\xff')},
      {">I9", "258", "\0\0\0\0\0\0\0\x01\x02"s},
      {"<f", "1.5", "\0\0\xc0\x3f"s},
      {">f", "-0.25", "\xbe\x80\0\0"s},
      {">d", "-2", "\xc0\0\0\0\0\0\0\0"s},
      {"<d", "0.1", "\x9a\x99\x99\x99\x99\x99\xb9\x3f"s},
      {"s", "'ab'", "ab\0"s},
      {"s", "''", "\0"s},
      {"c3", "'xyz'", "xyz"s},
      {"c", "'q'", "q"s},
      {"<x>h", "1", "\0\0\x01"s},
      {"< b  B ", "1, 2", "\x01\x02"s},
      {"!4<bi", "1, 2", "\x01\0\0\0\x02\0\0\0"s},
      {"!2<bi", "1, 2", "\x01\0\x02\0\0\0"s},
      {"!<bd", "1, 1", "\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\xf0\x3f"s},
      {"!8<bhc2s", "1, 2, 'ab', 'z'", "\x01\0\x02\0abz\0"s},  // 'c' and 's' are never aligned
      {">bI2c2d", "-1, 513, 'hi', 0.5", "\xff\x02\x01hi\x3f\xe0\0\0\0\0\0\0"s},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(std::string(c.format) + " <- " + c.values);
    luabind::test_util::SetGlobalString(L, "FORMAT", c.format);
    // An assertion rather than an expectation, since the next line reads the string this chunk
    // returned and an error would leave none.
    ASSERT_EQ(RunLua(L, "return struct.pack(FORMAT, " + std::string(c.values) + ")"), "");
    EXPECT_EQ(Hex(ResultString(L)), Hex(c.bytes));

    // Unpacking gets the expected bytes, not the packed result, so each direction is tested on its
    // own. Going through a global avoids escaping zeros and quotes in Lua source.
    luabind::test_util::SetGlobalString(L, "BYTES", c.bytes);
    // Unpack gives one result more than the values, the next position: "<x>h" consumes 3 bytes and
    // yields 1 and 4. The size check is skipped for formats with 's', which have no fixed size.
    EXPECT_EQ(RunLua(L, "local want = {" + std::string(c.values) + R"(}
      local got = {struct.unpack(FORMAT, BYTES)}
      assert(#got == #want + 1, "results: " .. #got)
      assert(got[#got] == #BYTES + 1, "next position: " .. tostring(got[#got]))
      for i, v in ipairs(want) do assert(got[i] == v, i .. ": " .. tostring(got[i]) .. " ~= " .. tostring(v)) end
      assert(FORMAT:find("s") or struct.size(FORMAT) == #BYTES)
    )"), "");
  }
}

TEST_F(StructTest, UnpackPositionsCountedStringsAndByteArrays) {
  // The string is raw, so Lua itself decodes the decimal escapes. In "\3\0abcZ" the length takes
  // bytes 1 and 2 and the text bytes 3 to 5, so the next position is 6 and Z stays unread.
  // Position 3 in "ab" is one past the end and still valid. -2.9 truncates toward zero to -2,
  // hence "\254\255\255\255", and 65537 keeps only its low 16 bits, 1.
  EXPECT_EQ(RunLua(L, R"(
    -- c0 takes its length from the integer before it and swallows that integer
    assert(struct.pack("<I2c0", 3, "abc") == "\3\0abc")
    local s, next = struct.unpack("<I2c0", "\3\0abcZ")
    assert(s == "abc" and next == 6)
    local a, b, n = struct.unpack("<bI2c0b", "\9\2\0xy\7")
    assert(a == 9 and b == "xy" and n == 7 and select("#", struct.unpack("<bI2c0b", "\9\2\0xy\7")) == 4)

    -- a start position, and the position after the data
    local v, p = struct.unpack("<h", "\0\0\1\0", 3)
    assert(v == 1 and p == 5)
    assert(select("#", struct.unpack("<", "ab", 3)) == 1)

    -- byte arrays unpack like strings
    local arr = bytes.new("\1\2hi\0")
    local x, y, q = struct.unpack(">Hs", arr)
    assert(x == 258 and y == "hi" and q == 6)

    -- wide integers read back only sign extension
    assert(struct.unpack("<i9", ("\255"):rep(9)) == -1)
    assert(struct.unpack(">i16", ("\0"):rep(15) .. "\5") == 5)

    -- packing truncates to the field width, as the classic library does
    assert(struct.pack("B", 256) == "\0" and struct.pack("<h", 65537) == "\1\0")
    assert(struct.pack("<i", 2.9) == "\2\0\0\0" and struct.pack("<i", -2.9) == "\254\255\255\255")

    assert(struct.size("!4<bi") == 8 and struct.size("<i3") == 3 and struct.size("c10x") == 11)
  )"), "");
}

TEST_F(StructTest, ShortDataAndBadFormatsAreLuaErrors) {
  struct Case {
    const char* script;
    const char* message;
  };
  // Some rows sit just past a limit. For one byte of data position 2 is the last valid start, so 3
  // fails. The "<I9" row has its ninth byte set, which is 2^64, and the ">i9" row is 2^64 - 1 with
  // a zero sign byte, so neither fits 64 bits. "!4i3" fails only because alignment is on; plain i3
  // is accepted in the tests above.
  const Case cases[] = {
      {R"(struct.unpack("<i", "\1\2"))", "data string too short"},
      {R"(struct.unpack("<bd", "\1\2\3\4\5\6\7\8"))", "data string too short"},
      {R"(struct.unpack("c5", "abc"))", "data string too short"},
      {R"(struct.unpack("<I2c0", "\9\0ab"))", "data string too short"},
      {R"(struct.unpack("c1099511627775", "abc"))", "data string too short"},
      {R"(struct.unpack("s", "abc"))", "unfinished string"},
      {R"(struct.unpack("s", ""))", "unfinished string"},
      {R"(struct.unpack("c0", "abc"))", "needs a previous size"},
      {R"(struct.unpack("<d", bytes.new("\0")))", "data string too short"},
      {R"(struct.unpack("<b", "\1", 0))", "initial position"},
      {R"(struct.unpack("<b", "\1", 3))", "initial position"},
      {R"(struct.unpack("<b", 5))", "string or byte array expected"},
      {R"(struct.unpack("<I9", "\0\0\0\0\0\0\0\0\1"))", "does not fit"},
      {R"(struct.unpack(">i9", "\0\255\255\255\255\255\255\255\255"))", "does not fit"},
      {R"(struct.pack("y", 1))", "invalid format option 'y'"},
      {R"(struct.size("<q"))", "invalid format option 'q'"},
      {R"(struct.pack("i33", 1))", "out of limits"},
      {R"(struct.pack("i0", 1))", "out of limits"},
      {R"(struct.pack("!3i", 1))", "not a power of 2"},
      {R"(struct.pack("!4i3", 1))", "not a power of 2"},
      {R"(struct.pack("c99999999999999999999", "a"))", "too large"},
      {R"(struct.pack("<i", 0/0))", "integer out of range"},
      {R"(struct.pack("<i", 1/0))", "integer out of range"},
      {R"(struct.pack("<l", 2^64))", "integer out of range"},
      {R"(struct.pack("<i", "x"))", "number expected"},
      {R"(struct.pack("<i"))", "number expected"},
      {R"(struct.pack("c5", "abc"))", "string too short"},
      {R"(struct.size("s"))", "no fixed size"},
      {R"(struct.size("c0"))", "no fixed size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error = RunLua(L, c.script);
    // Only a fragment is searched for, so position prefixes don't matter. A script that wrongly
    // succeeds gives an empty string and fails here too.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
