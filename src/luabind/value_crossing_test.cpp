// Native lists and maps as live handles; engine vectors, quaternions and colours as tables.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <deque>
#include <string>

#include "luabind/json_value.h"
#include "luabind/lua_state_test_util.h"
#include "luabind/registrar.h"
#include "luabind/stack.h"

namespace {

// The script sees Label as the read-only property "name", so list elements can be told apart by
// the text given to their constructor.
struct Item : engine::Object {
  using engine::Object::Object;
  std::string Label() const { return name(); }
};

using IntList = std::vector<int32_t>;
using NameQueue = std::deque<std::string>;
using ItemList = std::vector<std::shared_ptr<Item>>;
using PriceMap = std::map<std::string, int32_t>;
using LabelMap = std::unordered_map<int32_t, std::string>;

// The functions hand out the very containers that the statics point to, so a test can change one
// natively and look at it from Lua, or the reverse.
struct Shop {
  static inline std::shared_ptr<IntList> counts;
  static inline std::shared_ptr<NameQueue> names;
  static inline std::shared_ptr<ItemList> items;
  static inline std::shared_ptr<PriceMap> prices;
  static inline std::shared_ptr<LabelMap> labels;
  static std::shared_ptr<IntList> Counts() { return counts; }
  static std::shared_ptr<NameQueue> Names() { return names; }
  static std::shared_ptr<ItemList> Items() { return items; }
  static std::shared_ptr<PriceMap> Prices() { return prices; }
  static std::shared_ptr<LabelMap> Labels() { return labels; }
  // Compares the pointers and not the contents: another vector holding equal numbers would give
  // false.
  static bool SameCounts(std::shared_ptr<IntList> list) { return list == counts; }
  static std::shared_ptr<IntList> NoList() { return nullptr; }
  static engine::Vector3 Move(engine::Vector3 v, engine::Vector3 by) { return v + by; }
  static engine::Vector2 Half(engine::Vector2 v) { return v * 0.5f; }
  static engine::Quaternion Turn(engine::Quaternion q) { return q * engine::Quaternion::Euler(0, 90, 0); }
  static engine::Color Dim(engine::Color c) { return {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a}; }
  static std::string Json(const nlohmann::json& value) { return value.dump(); }
  // Arrays inside one another, `depth` of them.
  static nlohmann::json Nest(int32_t depth) {
    // The innermost empty array is level 1 and the loop adds depth - 1 wrappers, so Nest(3) gives
    // [[[]]]; a depth of 1 or less gives [].
    nlohmann::json value = nlohmann::json::array();
    for (int32_t i = 1; i < depth; ++i) value = nlohmann::json::array({std::move(value)});
    return value;
  }
};

class ValueCrossingTest : public ::testing::Test {
 protected:
  // The state is started before anything is registered in it, and the containers are rebuilt for
  // each test, so changes made by one test do not reach the next.
  void SetUp() override {
    state.FinishOnMainThread();
    state.Start();
    luabind::Registrar r(state);
    r.BeginModule("");
    r.BeginClass<Item>("Item").ReadOnly<&Item::Label>("name").EndClass();
    r.BeginStaticClass("Shop")
        .Function<&Shop::Counts>("Counts")
        .Function<&Shop::Names>("Names")
        .Function<&Shop::Items>("Items")
        .Function<&Shop::Prices>("Prices")
        .Function<&Shop::Labels>("Labels")
        .Function<&Shop::SameCounts>("SameCounts")
        .Function<&Shop::NoList>("NoList")
        .Function<&Shop::Move>("Move")
        .Function<&Shop::Half>("Half")
        .Function<&Shop::Turn>("Turn")
        .Function<&Shop::Dim>("Dim")
        .Function<&Shop::Json>("Json")
        .Function<&Shop::Nest>("Nest")
        .EndClass();
    r.EndModule();
    // select('#', ...) counts nil arguments too, where the length of t could stop at a hole;
    // join(true, nil) therefore gives "true,nil".
    state.DoString(R"(
      function join(...)
        local t = {...}
        for i = 1, select('#', ...) do t[i] = tostring(t[i]) end
        return table.concat(t, ',')
      end
    )");
    Shop::counts = std::make_shared<IntList>(IntList{1, 2, 3});
    Shop::names = std::make_shared<NameQueue>(NameQueue{"a", "b", "a"});
    Shop::items = std::make_shared<ItemList>(ItemList{std::make_shared<Item>("rod"), std::make_shared<Item>("net")});
    Shop::prices = std::make_shared<PriceMap>(PriceMap{{"bait", 3}, {"hook", 5}});
    Shop::labels = std::make_shared<LabelMap>(LabelMap{{7, "seven"}});
  }
  // The statics outlive the fixture, so without this reset the last test's containers would stay
  // referenced until the program ends.
  void TearDown() override {
    Shop::counts = nullptr;
    Shop::names = nullptr;
    Shop::items = nullptr;
    Shop::prices = nullptr;
    Shop::labels = nullptr;
  }

  std::string Eval(const std::string& expr) { return luabind::testing::Eval(state, expr); }
  std::string ErrorOf(const std::string& chunk) {
    // An empty error means the chunk ran through; naming that case makes a failed expectation
    // readable.
    const std::string error = luabind::testing::ErrorOf(state, chunk, "=t");
    return error.empty() ? "no error" : error;
  }

  luabind::LuaState state;
};

TEST_F(ValueCrossingTest, ListIsALiveHandleBothWays) {
  // Starting from 1 2 3, the steps give 10 2 3, then 10 2 3 4, then -1 10 2 3 4, and removing
  // index 2 leaves -1 10 3 4. Indexes count from 0.
  state.DoString("l = Shop.Counts() l[0] = 10 l:Add(4) l:Insert(0, -1) l:RemoveAt(2)");
  EXPECT_EQ(*Shop::counts, (IntList{-1, 10, 3, 4}));
  // A native change after the handle was made must show through it, which a copied list would
  // fail.
  Shop::counts->push_back(99);
  EXPECT_EQ(Eval("l.Count .. ',' .. #l .. ',' .. l[l.Count - 1]"), "5,5,99");
  EXPECT_EQ(Eval("table.concat(l:ToTable(), ' ')"), "-1 10 3 4 99");
  // The first Remove takes the only 3 and the second finds none. That leaves -1 10 4 99, so 99 is
  // at index 3.
  EXPECT_EQ(Eval("tostring(l:Remove(3)) .. tostring(l:Remove(3)) .. l:IndexOf(99) .. tostring(l:Contains(10))"),
            "truefalse3true");
  // The same list pushed twice compares equal and comes back as the same vector.
  EXPECT_EQ(Eval("Shop.Counts() == l and Shop.SameCounts(l) and Shop.NoList() == nil"), "true");
  state.DoString("l:Clear()");
  EXPECT_TRUE(Shop::counts->empty());
  EXPECT_EQ(Eval("Shop.Items()[1].name .. Shop.Items().Count"), "net2");
}

TEST_F(ValueCrossingTest, ADequeIsTheSameLiveListToTheScriptsAndNoOtherListType) {
  // From a b a the steps give a B a, a B a c, z a B a c, then z B a c once index 1 is removed;
  // Remove('a') takes the remaining a and returns true.
  state.DoString("q = Shop.Names() q[1] = 'B' q:Add('c') q:Insert(0, 'z') q:RemoveAt(1) removed = q:Remove('a')");
  EXPECT_EQ(*Shop::names, (NameQueue{"z", "B", "c"}));
  Shop::names->push_front("y");
  EXPECT_EQ(Eval("q.Count .. q[0] .. tostring(removed) .. q:IndexOf('c') .. table.concat(q:ToTable())"), "4ytrue3yzBc");
  // Scripts use both containers alike, but the native parameter wants a vector of integers, so a
  // deque of strings does not match.
  EXPECT_EQ(ErrorOf("Shop.SameCounts(q)"), "invalid arguments to method: Shop.SameCounts");
}

TEST_F(ValueCrossingTest, ListRejectsBadIndexesAndValues) {
  struct Case {
    const char* chunk;
    const char* error;
  };
  // Valid indexes for reading and writing run from 0 to Count - 1, and Insert also takes Count
  // itself. A fraction is refused rather than truncated, and a string that names no member is
  // treated as a bad index.
  const Case cases[] = {
      {"local v = Shop.Counts()[3]", "index 3 is out of range (Count 3)"},
      {"local v = Shop.Counts()[-1]", "index -1 is out of range (Count 3)"},
      {"local v = Shop.Counts()[0.5]", "index 0.5 is out of range (Count 3)"},
      {"local v = Shop.Counts().first", "bad argument #1 to 'get_Item' (number expected, got string)"},
      {"Shop.Counts()[3] = 1", "index 3 is out of range (Count 3)"},
      {"Shop.Counts()[0] = 'x'", "bad argument #2 to 'set_Item' (number expected, got string)"},
      {"Shop.Counts():Insert(4, 1)", "index 4 is out of range (Count 3)"},
      {"Shop.Counts():Add({})", "bad argument #1 to 'Add' (number expected, got table)"},
      {"Shop.Items():Add(Shop.Counts())", "bad argument #1 to 'Add' (Item expected, got userdata)"},
      {"Shop.Items():Add(nil)", "bad argument #1 to 'Add' (Item expected, got nil)"},
      {"Shop.SameCounts({1, 2, 3})", "invalid arguments to method: Shop.SameCounts"},
      {"Shop.SameCounts(nil)", "invalid arguments to method: Shop.SameCounts"},
      {"Shop.Counts().Add(Shop.Prices(), 1)", "calling 'Add' on bad self (list expected, got userdata)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.chunk), c.error) << c.chunk;
  // The rejected calls must fail before they touch the vector, so it still has its starting
  // contents.
  EXPECT_EQ(*Shop::counts, (IntList{1, 2, 3}));
  state.DoString("Shop.Counts():Insert(3, 4)");  // inserting at the end is allowed
  EXPECT_EQ(Shop::counts->back(), 4);
}

TEST_F(ValueCrossingTest, MapIsALiveHandleBothWays) {
  // Assignment adds "line" and overwrites "hook", and Add creates "float"; the untouched "bait"
  // keeps its 3.
  state.DoString("m = Shop.Prices() m.line = 2 m['hook'] = 6 m:Add('float', 1)");
  EXPECT_EQ(*Shop::prices, (PriceMap{{"bait", 3}, {"float", 1}, {"hook", 6}, {"line", 2}}));
  (*Shop::prices)["reel"] = 40;
  // An absent key reads as nil, unlike a list index out of range, which raises an error.
  EXPECT_EQ(Eval("m.Count .. ',' .. m.reel .. ',' .. tostring(m.missing)"), "5,40,nil");
  // The second argument stands in for an out parameter: the call returns the found flag and the
  // value, with 0 as the value when the key is absent.
  EXPECT_EQ(Eval("join(m:TryGetValue('bait', nil)) .. ';' .. join(m:TryGetValue('x', nil))"),
            "true,3;false,0");
  EXPECT_EQ(Eval("tostring(m:Remove('bait')) .. tostring(m:Remove('bait')) .. tostring(m:ContainsKey('line'))"),
            "truefalsetrue");
  // The order can be relied on because std::map iterates by sorted key; an unordered map would
  // need a different check.
  EXPECT_EQ(Eval("table.concat(m:Keys(), ' ')"), "float hook line reel");
  // Pairs walks a snapshot, so the loop may change the map.
  EXPECT_EQ(Eval("(function() local s = 0 for k, v in m:Pairs() do s = s + v m:Remove(k) end return s end)()"), "49");
  // The loop's total of 49 is 1 + 6 + 2 + 40, so no entry was skipped even though each was removed
  // on the way.
  EXPECT_TRUE(Shop::prices->empty());
  // Refills the map that the loop emptied, since the checks below count its entries.
  state.DoString("m.float, m.hook, m.line, m.reel = 1, 6, 2, 40");
  // A key that is also a member name goes through Get and Set.
  state.DoString("m:Set('Count', 9)");
  // Get reads the entry with the value 9, while m.Count is the size: four refilled entries plus
  // the one keyed "Count".
  EXPECT_EQ(Eval("m:Get('Count') .. ',' .. m.Count"), "9,5");
  // Add refuses a key that exists, whereas plain assignment replaces its value.
  EXPECT_EQ(ErrorOf("m:Add('line', 1)"), "an entry with the same key already exists");
  EXPECT_EQ(ErrorOf("m.x = 'y'"), "bad argument #2 to 'set_Item' (number expected, got string)");

  state.DoString("labels = Shop.Labels() labels[3] = 'three' labels[7] = 'SEVEN'");
  EXPECT_EQ(*Shop::labels, (LabelMap{{3, "three"}, {7, "SEVEN"}}));
  // A string can't be a key of this integer-keyed map, yet reading it gives nil instead of an
  // error.
  EXPECT_EQ(Eval("labels[3] .. tostring(labels.nothing)"), "threenil");
  state.DoString("m:Clear()");
  EXPECT_TRUE(Shop::prices->empty());
}

TEST_F(ValueCrossingTest, VectorsQuaternionsAndColoursAreTablesWithTheBaseMetatables) {
  // Out with the base script's metatable, so its operators work; in from any table with the fields.
  EXPECT_EQ(Eval("getmetatable(Shop.Move(Vector3.New(1, 2, 3), {x = 1, y = 1, z = 1})) == Vector3"), "true");
  // Move returns (2, 3, 4), and the script's own + adds the final 1 to z, so this fails if the
  // result lacks the metatable.
  EXPECT_EQ(Eval("Shop.Move(Vector3.New(1, 2, 3), Vector3.one()) + Vector3.New(0, 0, 1)"), "(2.00, 3.00, 5.00)");
  // Halving (3, 4) gives (1.5, 2), whose length is 2.5.
  EXPECT_EQ(Eval("Shop.Half(Vector2.New(3, 4)):Magnitude()"), "2.5");
  // The angle is compared with a tolerance because rounding in the quaternion product rules out an
  // exact match.
  EXPECT_EQ(Eval("Quaternion.Angle(Shop.Turn(Quaternion.identity()), Quaternion.Euler(0, 90, 0)) < 0.1"), "true");
  EXPECT_EQ(Eval("getmetatable(Shop.Turn(Quaternion.identity())) == Quaternion"), "true");
  EXPECT_EQ(Eval("Shop.Dim(Color.New(1, 0.5, 0, 0.25))"), "RGBA(0.500, 0.250, 0.000, 0.250)");
  // The table has no z, and a checked argument needs a number in each field of its type.
  EXPECT_EQ(ErrorOf("Shop.Move({x = 1, y = 2}, Vector3.one())"),
            "bad argument #1 to 'Move' (Vector3 expected, got table)");
  // Field names decide what a table can be read as: this one has x, y and z but none of r, g, b
  // and a.
  EXPECT_EQ(ErrorOf("Shop.Dim(Vector3.one())"), "bad argument #1 to 'Dim' (Color expected, got table)");

  // Native reads and pushes without a script function in between.
  lua_State* L = state.L();
  luabind::Stack<engine::Color>::Push(L, engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
  // These components are exact in binary floating point, so the round trip can be compared with
  // plain equality. In Check, -1 is the stack position and 1 the argument number for an error
  // message.
  EXPECT_EQ(luabind::Stack<engine::Color>::Check(L, -1, 1), engine::Color(0.25f, 0.5f, 0.75f, 1.0f));
  lua_pop(L, 1);
}

TEST_F(ValueCrossingTest, TablesBecomeJsonObjectsAndArrays) {
  // nlohmann::json sorts object keys, which makes the text predictable although Lua's table order
  // is not.
  EXPECT_EQ(Eval("Shop.Json({platform = 24, price = 6.5, ok = true, name = 'a\"b'})"),
            R"({"name":"a\"b","ok":true,"platform":24,"price":6.5})");
  // Keys running from 1 without a gap make an array, and the rule applies to nested tables too.
  EXPECT_EQ(Eval("Shop.Json({1, 'two', {3}})"), R"([1,"two",[3]])");
  // Holes and extra keys make an object; number keys keep their Lua text.
  EXPECT_EQ(Eval("Shop.Json({[1] = 'a', [3] = 'c'})"), R"({"1":"a","3":"c"})");
  // An empty table has no keys to tell the two forms apart and comes out as an object.
  EXPECT_EQ(Eval("Shop.Json({[1.5] = 'x', list = {}})"), R"({"1.5":"x","list":{}})");
  EXPECT_EQ(Eval("Shop.Json(nil)"), "null");
  EXPECT_EQ(ErrorOf("Shop.Json({f = print})"), "a function has no JSON form");
  // A table that contains itself ends at the depth limit instead of recursing forever.
  EXPECT_EQ(ErrorOf("local t = {} t.self = t Shop.Json(t)"), "table nested too deeply for JSON");
  // At the top level a table or nil is accepted, but a bare number is not.
  EXPECT_EQ(ErrorOf("Shop.Json(3)"), "bad argument #1 to 'Json' (table expected, got number)");
}

TEST_F(ValueCrossingTest, JsonCrossesBothWaysUpToTheParsersDepthLimit) {
  // The same limit as JSON parsed from outside: 64 levels, the outermost counting as 1.
  state.DoString(R"(
    function nested(n) local t = {} for i = 2, n do t = {t} end return t end
    function depth(t) local n = 0 while type(t) == 'table' do n = n + 1 t = t[1] end return n end
  )");
  // 64 levels give 64 opening and 64 closing brackets, hence 128 characters; the innermost pair is
  // {} because that table is empty.
  EXPECT_EQ(Eval("#Shop.Json(nested(64))"), "128");
  EXPECT_EQ(ErrorOf("Shop.Json(nested(65))"), "table nested too deeply for JSON");
  EXPECT_EQ(Eval("depth(Shop.Nest(64))"), "64");
  // A refused conversion must not leave half-built tables behind, so the stack height is compared
  // after both failures.
  const int top = lua_gettop(state.L());
  EXPECT_EQ(ErrorOf("Shop.Nest(65)"), "JSON value nested too deeply");
  // A depth this large shows that the limit stops the descent early, not after recursing through
  // the whole value.
  EXPECT_EQ(ErrorOf("Shop.Nest(100000)"), "JSON value nested too deeply");
  EXPECT_EQ(lua_gettop(state.L()), top);
}

}  // namespace
