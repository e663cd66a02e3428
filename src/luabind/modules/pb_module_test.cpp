/*
 * Runs Lua snippets against the pb module, in a Lua state made anew for each test, and compares
 * the results with bytes that protoc wrote. The fixture puts the inputs into Lua globals
 * (DESCRIPTORS, GOLDEN, PLAYER and the helper same) but loads no types, so a test has to load a
 * descriptor set before it can use a message. Checks inside a snippet are Lua asserts: RunLua
 * gives an empty string when the snippet ran through and the error text otherwise, so success is
 * compared with "" and an expected error is searched for. A string that a snippet returns is
 * fetched with ResultString.
 */
#include "luabind/modules/pb_module.h"

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "luabind/byte_array.h"
#include "luabind/modules/lua_test_util.h"

namespace {

using luabind::test_util::Hex;
using luabind::test_util::ResultString;
using luabind::test_util::RunLua;

// Binary mode keeps line-ending bytes as they are, and the stream buffer iterators also copy the
// whitespace that formatted reads would skip. A file that cannot be opened records a failure with
// its path and yields an empty string; the caller runs on.
std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The message of player.txt (the protoc input) as a Lua table. The account number is
// 2^53 + 1, given as a string because a Lua number cannot hold it.
constexpr const char* kPlayerTable = R"lua(
PLAYER = {
  name = "Ana", level = 42, rank = "MASTER",
  coins = -1234567890123, account = "9007199254740993", delta = -5, stamp = 1700000000000,
  scores = {3, 1, 400, -2},
  counters = {fish = 12, boat = 3},
  items = {{id = 1, name = "rod"}, {id = 2, name = "bait", count = 50}},
  best = {id = 9},
  avatar = "\0\1\255png",
  position = {x = 1.5, y = -2.25, path = {1, 2, 3}},
  color = "BLUE", online = true, ratio = 0.125, offset = -7,
  tags = {"a", "b"},
  email = "ana@example.com",
  buddy = {name = "Bo", level = 3},
}
)lua";

// GoogleTest constructs a new fixture object per test, so options, hidden types and changes to
// PLAYER made by one test do not reach the next.
class PbTest : public ::testing::Test {
 protected:
  // The registry is still empty when this returns, which the bad-descriptor test relies on. A
  // fatal assertion here keeps the test body from running.
  void SetUp() override {
    luabind::test_util::OpenModule(L, luaopen_pb, "pb");
    luabind::OpenByteArray(L);
    luabind::test_util::SetGlobalString(L, "DESCRIPTORS", ReadFile(HX_PB_DESCRIPTOR_SET));
    luabind::test_util::SetGlobalString(L, "GOLDEN", golden);
    ASSERT_EQ(RunLua(L, luabind::test_util::kSameFunction), "");
    ASSERT_EQ(RunLua(L, kPlayerTable), "");
  }

  // A failed assertion returns from this helper only, so the calling test still runs its remaining
  // checks.
  void Load() { ASSERT_EQ(RunLua(L, "assert(pb.load(DESCRIPTORS) == true)"), ""); }

  // Members are initialized in declaration order, so state has to stand before L, which only
  // borrows the pointer that state owns.
  luabind::test_util::StatePtr state = luabind::test_util::NewState();
  lua_State* L = state.get();
  std::string golden = ReadFile(HX_PB_PLAYER_GOLDEN);
};

// Byte equality covers field order, packing and the sorted map keys: counters has fish before boat
// in the Lua source, while the encoder writes boat first. The bytes are compared as hex so that a
// mismatch can be read in the test output.
TEST_F(PbTest, EncodesTheBytesProtocWrites) {
  Load();
  ASSERT_EQ(RunLua(L, "return pb.encode('hxtest.Player', PLAYER)"), "");
  EXPECT_EQ(Hex(ResultString(L)), Hex(golden));

  // The leading dot is optional, and a byte array serves for a bytes field.
  ASSERT_EQ(RunLua(L, R"(
    PLAYER.avatar = bytes.new(PLAYER.avatar)
    return pb.encode('.hxtest.Player', PLAYER)
  )"), "");
  EXPECT_EQ(Hex(ResultString(L)), Hex(golden));
}

// The expected table is a copy of PLAYER with one field changed. By default 64-bit integers decode
// to Lua numbers, and 2^53 + 1 lies halfway between 2^53 and 2^53 + 2; the tie goes to the even
// neighbour, 9007199254740992.
TEST_F(PbTest, DecodesBytesProtocWrote) {
  Load();
  EXPECT_EQ(RunLua(L, R"(
    local want = {}
    for k, v in pairs(PLAYER) do want[k] = v end
    want.account = 9007199254740992  -- the nearest Lua number to 2^53 + 1
    assert(same(pb.decode("hxtest.Player", GOLDEN), want))
    assert(same(pb.decode(".hxtest.Player", bytes.new(GOLDEN)), want))
    -- absent scalars stay absent: no default count in best, no phone
    local p = pb.decode("hxtest.Player", GOLDEN)
    assert(p.best.count == nil and p.phone == nil)
  )"), "");
}

// Options stay set until another call changes them, so the order of the steps matters: the snippet
// goes back to enum names and numbers before it looks at the defaults.
TEST_F(PbTest, OptionsChangeHowValuesDecode) {
  Load();
  // The re-encoded message can equal GOLDEN only because account was decoded as a string; as a
  // number it would have come back as 2^53. An empty string is a valid message with no field set,
  // which makes it the plainest input for defaults: level gives its declared 7, while coins, which
  // declares none, gives 0. Defaults reach nested messages too, so best gets count 1 although only
  // its id was on the wire.
  EXPECT_EQ(RunLua(L, R"(
    pb.option("enum_as_value")
    pb.option("int64_as_string")
    local p = pb.decode("hxtest.Player", GOLDEN)
    assert(p.rank == 3 and p.color == 5)
    assert(p.account == "9007199254740993" and p.coins == "-1234567890123")
    assert(p.delta == "-5" and p.stamp == "1700000000000")
    -- what int64_as_string decodes, encode takes back unchanged
    assert(pb.encode("hxtest.Player", p) == GOLDEN)

    pb.option("enum_as_name")
    pb.option("int64_as_number")
    pb.option("use_default_values")
    local empty = pb.decode("hxtest.Player", "")
    assert(empty.level == 7 and empty.rank == "ROOKIE" and empty.color == "COLOR_NONE")
    assert(empty.name == "" and empty.coins == 0 and empty.online == false and empty.avatar == "")
    -- repeated, message and oneof fields get no defaults
    assert(empty.scores == nil and empty.best == nil and empty.email == nil and empty.phone == nil)
    local q = pb.decode("hxtest.Player", GOLDEN)
    assert(q.best.id == 9 and q.best.count == 1 and q.best.name == "")
    assert(q.position.path[3] == 3 and q.position.x == 1.5)

    pb.option("no_default_values")
    assert(pb.decode("hxtest.Player", "").level == nil)
    local ok, err = pcall(pb.option, "fast_mode")
    assert(not ok and err:find("unknown option 'fast_mode'"), err)
  )"), "");
}

// Covers the lookups that describe types and fields without encoding or decoding a message.
TEST_F(PbTest, DescribesLoadedTypes) {
  Load();
  // pack stores the number of results in n because a nil in the middle, such as the missing
  // default of scores, makes the length of a Lua table unreliable. Where an unknown name must give
  // no result at all, select("#", ...) == 0 is used, since comparing with nil would also accept a
  // returned nil. The 21 fields are the 20 set in PLAYER plus phone.
  EXPECT_EQ(RunLua(L, R"(
    local function pack(...) return {n = select("#", ...), ...} end
    assert(same(pack(pb.type("hxtest.Player")), pack(".hxtest.Player", "Player", "message")))
    assert(same(pack(pb.type(".hxtest.Player.CountersEntry")), pack(".hxtest.Player.CountersEntry", "CountersEntry", "map")))
    assert(same(pack(pb.type("hxtest.common.Color")), pack(".hxtest.common.Color", "Color", "enum")))
    assert(select("#", pb.type("hxtest.Nope")) == 0)

    local kinds = {}
    for name, basename, kind in pb.types() do kinds[name] = kind end
    assert(kinds[".hxtest.Item"] == "message" and kinds[".hxtest.Player.Rank"] == "enum")
    assert(kinds[".hxtest.common.Position"] == "message" and kinds[".hxtest.common.Color"] == "enum")

    assert(same(pack(pb.field("hxtest.Player", "level")), pack("level", 2, "int32", 7, "optional")))
    assert(same(pack(pb.field("hxtest.Player", 8)), pack("scores", 8, "int32", nil, "packed")))
    assert(same(pack(pb.field("hxtest.Player", "rank")), pack("rank", 3, ".hxtest.Player.Rank", "ROOKIE", "optional")))
    assert(same(pack(pb.field("hxtest.Player", "items")), pack("items", 10, ".hxtest.Item", nil, "repeated")))
    assert(same(pack(pb.field("hxtest.Player", "stamp")), pack("stamp", 7, "fixed64", nil, "optional")))
    assert(same(pack(pb.field("hxtest.Item", "id")), pack("id", 1, "uint32", nil, "required")))
    assert(select("#", pb.field("hxtest.Player", "nope")) == 0 and select("#", pb.field("hxtest.Nope", 1)) == 0)

    local names = {}
    for name, number in pb.fields("hxtest.Player") do names[#names + 1] = name .. "=" .. number end
    assert(#names == 21 and names[1] == "name=1" and names[21] == "buddy=21", table.concat(names, " "))

    assert(pb.enum("hxtest.Player.Rank", "VETERAN") == 2 and pb.enum("hxtest.Player.Rank", 3) == "MASTER")
    assert(pb.enum(".hxtest.common.Color", "BLUE") == 5)
    assert(pb.enum("hxtest.Player.Rank", 9) == nil and pb.enum("hxtest.Player.Rank", "BOSS") == nil)
    assert(pb.enum("hxtest.Nope", 1) == nil and pb.enum("hxtest.Player.Rank", 1.5) == nil)

    assert(same(pb.defaults("hxtest.Item"), {id = 0, name = "", count = 1}))
    assert(not pcall(pb.defaults, "hxtest.Nope"))
  )"), "");
}

// The steps build on each other: hide one type, show it again by loading, forget everything, then
// load once more.
TEST_F(PbTest, ClearHidesTypesAndLoadReplacesFiles) {
  Load();
  // Player still encodes its items while Item is hidden, because hiding affects lookups by name
  // and not the descriptors that Player refers to. pb.types()() calls the fresh iterator once; nil
  // right away means there is no type to list.
  EXPECT_EQ(RunLua(L, R"(
    pb.clear("hxtest.Item")
    assert(pb.type("hxtest.Item") == nil)
    local ok, err = pcall(pb.encode, "hxtest.Item", {id = 1})
    assert(not ok and err:find("type 'hxtest.Item' does not exist"), err)
    for name in pb.types() do assert(name ~= ".hxtest.Item") end
    -- messages that use the hidden type still work
    assert(pb.encode("hxtest.Player", PLAYER) == GOLDEN)

    -- loading the set again (same files) shows the type again
    assert(pb.load(DESCRIPTORS))
    assert(pb.type("hxtest.Item") == ".hxtest.Item")

    pb.clear()
    assert(pb.type("hxtest.Player") == nil and pb.types()() == nil)
    assert(not pcall(pb.decode, "hxtest.Player", GOLDEN))
    assert(pb.load(DESCRIPTORS) and pb.decode("hxtest.Player", GOLDEN).name == "Ana")
  )"), "");
}

// This test does not call Load, because it has to see that failed loads leave an empty registry
// empty.
TEST_F(PbTest, BadDescriptorSetsLeaveTheRegistryAsItWas) {
  luabind::test_util::SetGlobalString(L, "NO_IMPORTS", ReadFile(HX_PB_DESCRIPTOR_SET_NO_IMPORTS));
  // The first input fails to parse. The second parses but imports common.proto, which is neither
  // in the set nor loaded yet, so the error names that file. Once the full set is in, the same
  // bytes load, since imports are also looked up among the files loaded earlier. Decoding position
  // afterwards shows that the replaced game file is linked to the Position type of common.proto.
  EXPECT_EQ(RunLua(L, R"(
    local ok, err = pb.load("\255\255\255garbage")
    assert(ok == false and err == "invalid descriptor set", err)
    ok, err = pb.load(NO_IMPORTS)
    assert(ok == false and err:find("common.proto"), err)
    assert(pb.type("hxtest.Player") == nil)
    assert(pb.load(bytes.new(DESCRIPTORS)))
    -- with common.proto loaded, the set without imports now loads (and replaces game_test.proto)
    assert(pb.load(NO_IMPORTS) == true)
    assert(pb.decode("hxtest.Player", GOLDEN).position.y == -2.25)
  )"), "");
}

TEST_F(PbTest, MalformedBytesDecodeToNilAndError) {
  Load();
  // A tag byte is the field number times 8 plus the wire type. So \10 is field 1 with a length,
  // and the 5 after it promises more than the two bytes that follow; \66 is field 8 (scores) with
  // a length of 3 and two bytes left; \11 opens a group for field 1; \15 is field 1 with the
  // undefined wire type 7. The last assert counts the results: exactly nil and the error text.
  EXPECT_EQ(RunLua(L, R"(
    local cases = {
      GOLDEN:sub(1, 15),                      -- cut inside a varint
      GOLDEN:sub(1, #GOLDEN - 1),             -- cut inside the last nested message
      ("\255"):rep(11),                       -- varint longer than ten bytes
      "\10\5ab",                              -- length past the end
      "\0",                                   -- field number 0
      "\11\8\1",                              -- group that never ends
      "\66\3\1\2",                            -- packed ints cut short
      "\90\3\8\128",                          -- nested message with a cut varint
      "\15",                                  -- wire type 7
    }
    for i, data in ipairs(cases) do
      local msg, err = pb.decode("hxtest.Player", data)
      assert(msg == nil and type(err) == "string" and err:find("malformed"), "case " .. i .. ": " .. tostring(err))
    end
    assert(select("#", pb.decode("hxtest.Player", "\255")) == 2)
  )"), "");
}

// Each table holds a value that its field cannot take, and the error has to say which field it
// was.
TEST_F(PbTest, BadValuesRaiseErrorsNamingTheField) {
  Load();
  struct Case {
    const char* table;
    const char* message;
  };
  // The first member is a Lua expression pasted into the encode call, the second a part of the
  // expected error text. The limits are missed by the smallest step: 2^31 is one more than an
  // int32 holds, and -1 one less than an unsigned account allows. Errors in nested values name the
  // message that declares the field, so a bad id inside items is reported as hxtest.Item.id, and
  // map errors name the key or value of the entry type. The last case is a table that contains
  // itself, which has to end in a depth error instead of endless recursion.
  const Case cases[] = {
      {"{level = 'x'}", "field 'hxtest.Player.level': invalid integer 'x'"},
      {"{level = 1.5}", "no integer representation"},
      {"{level = 0/0}", "no integer representation"},
      {"{level = 2^31}", "integer out of range"},
      {"{coins = 2^63}", "integer out of range"},
      {"{account = -1}", "field 'hxtest.Player.account': integer out of range"},
      {"{account = '-1'}", "invalid integer '-1'"},
      {"{rank = 'BOSS'}", "unknown value 'BOSS' of enum hxtest.Player.Rank"},
      {"{rank = true}", "enum name or number expected, got boolean"},
      {"{online = 1}", "boolean expected, got number"},
      {"{ratio = '0.5'}", "number expected, got string"},
      {"{name = {}}", "string expected, got table"},
      {"{best = 5}", "field 'hxtest.Player.best': table expected, got number"},
      {"{scores = 3}", "table expected, got number"},
      {"{scores = {1, 'a'}}", "invalid integer 'a'"},
      {"{counters = {[1] = 2}}", "field 'hxtest.Player.CountersEntry.key': string expected"},
      {"{counters = {x = 'y'}}", "field 'hxtest.Player.CountersEntry.value': invalid integer 'y'"},
      {"{items = {{id = -3}}}", "field 'hxtest.Item.id': integer out of range"},
      {"{position = {x = 'far'}}", "field 'hxtest.common.Position.x': number expected"},
      {"(function() local t = {} t.buddy = t return t end)()", "nested too deeply"},
  };
  for (const Case& c : cases) {
    // Adds the Lua table to any failure message, as all cases share the same check.
    SCOPED_TRACE(c.table);
    // If encode accepted the value, the error would be empty and the search below would fail, so a
    // case cannot pass by succeeding.
    std::string error = RunLua(L, std::string("return pb.encode('hxtest.Player', ") + c.table + ")");
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  // These errors come from the call's arguments, before any field is looked at, so no field name
  // is expected in them.
  EXPECT_NE(RunLua(L, "pb.encode('hxtest.Nope', {})").find("type 'hxtest.Nope' does not exist"), std::string::npos);
  EXPECT_NE(RunLua(L, "pb.encode('hxtest.Player', 'x')").find("table expected"), std::string::npos);
  EXPECT_NE(RunLua(L, "pb.decode('hxtest.Player', 42)").find("string or byte array expected"), std::string::npos);
}

// A map-entry type used as a message of its own keeps only what was set, as any other type does.
TEST_F(PbTest, AMapEntryTypeEncodesAndDecodesOnlyWhatIsSet) {
  Load();
  // The cases with an explicit 0 or "" show that presence is tracked apart from the value: a field
  // set to its default is still written and comes back, while one that was not given stays absent.
  EXPECT_EQ(RunLua(L, R"(
    local Entry = "hxtest.Player.CountersEntry"
    assert(pb.encode(Entry, {}) == "")
    assert(same(pb.decode(Entry, ""), {}))
    assert(same(pb.decode(Entry, pb.encode(Entry, {key = "fish"})), {key = "fish"}))
    assert(same(pb.decode(Entry, pb.encode(Entry, {value = 0})), {value = 0}))
    assert(same(pb.decode(Entry, pb.encode(Entry, {key = "", value = 3})), {key = "", value = 3}))
    -- inside a map both are always written, so an entry of defaults survives
    assert(same(pb.decode("hxtest.Player", pb.encode("hxtest.Player", {counters = {[""] = 0}})).counters, {[""] = 0}))
  )"), "");
}

// Sends values at the edges of their types through encode and decode.
TEST_F(PbTest, ValueEdgesRoundTrip) {
  Load();
  // The limits of account (2^64 - 1) and delta (-2^63) are given as strings, and int64_as_string
  // has to be on before decoding, or 2^64 - 1 would come back rounded to 2^64. Setting phone
  // leaves email absent. In the last line \8 is the tag of field 1 as a varint and \1 its value,
  // so the bytes show that extra and [1] added nothing.
  EXPECT_EQ(RunLua(L, R"(
    local t = {
      level = -2^31, offset = 2^31 - 1, coins = -2^53, account = "18446744073709551615",
      delta = "-9223372036854775808", stamp = 0, ratio = -0.0, rank = 2, color = 7,
      counters = {[""] = -1}, tags = {"", "\0"}, phone = 2^32 - 1, name = "\226\130\172",
    }
    pb.option("int64_as_string")
    local back = pb.decode("hxtest.Player", pb.encode("hxtest.Player", t))
    assert(back.level == -2^31 and back.offset == 2^31 - 1 and back.coins == "-9007199254740992")
    assert(back.account == "18446744073709551615" and back.delta == "-9223372036854775808")
    assert(back.stamp == "0" and back.rank == "VETERAN")
    -- a proto2 message treats every enum as closed: a number it does not name is
    -- kept only as an unknown field; a proto3 message keeps it in the table
    assert(back.color == nil)
    assert(pb.decode("hxtest.common.Position", pb.encode("hxtest.common.Position", {tint = 7})).tint == 7)
    assert(same(back.counters, {[""] = -1}) and same(back.tags, {"", "\0"}))
    assert(back.phone == 2^32 - 1 and back.email == nil and back.name == "\226\130\172")
    -- proto3 scalars at zero are not written
    assert(pb.encode("hxtest.common.Position", {x = 0, y = 0, path = {}}) == "")
    -- keys that are not fields are ignored
    assert(pb.encode("hxtest.Item", {id = 1, extra = "x", [1] = 2}) == "\8\1")
  )"), "");
}

}  // namespace
