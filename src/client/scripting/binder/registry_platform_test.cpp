// The platform's side of the registry as the scripts use it: delegate factories and the call-backs they
// make, the toolkit fields and engine functions that take them, and the platform types bound at their
// places (engine, class library). The tree's names and counts are checked by tests/probes/registry_walk.lua.

#include <gtest/gtest.h>
#include <lua.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/scripting/binder/lua_binder.h"
#include "client/testing/bound_scripts_test.h"
#include "client/testing/client_test_env.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/render/renderer.h"
#include "luabind/errors.h"
#include "luabind/lua_state.h"
#include "luabind/stack.h"
#include "widgets/input/event_camera.h"
#include "widgets/layout/grid.h"
#include "widgets/text/label.h"

namespace {

class RegistryPlatformTest : public hx::testing::BoundScriptsTest {
 protected:
  void SetUp() override {
    widgets::EventCamera::ResetStatics();
    BoundScriptsTest::SetUp();
  }
  void TearDown() override {
    widgets::EventCamera::ResetStatics();
    BoundScriptsTest::TearDown();
  }
  std::string ErrorOf(const std::string& chunk) {
    const std::string error = BoundScriptsTest::ErrorOf(chunk);
    return error.empty() ? "no error" : error;
  }
  // The call-back object a script chunk left in the global `cb`, as the native side receives it.
  template <typename Sig>
  std::function<Sig> Callback(const std::string& chunk) {
    state_.DoString(chunk);
    lua_getglobal(state_.L(), "cb");
    auto fn = luabind::Stack<std::function<Sig>>::Check(state_.L(), -1, 1);
    lua_pop(state_.L(), 1);
    return fn;
  }
};

TEST_F(RegistryPlatformTest, FactoryArgumentErrorsNameTheArgument) {
  struct Case {
    const char* chunk;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"Std.Action(5)", "bad argument #1 to 'Action' (function expected, got number)"},
      {"Std.Action()", "bad argument #1 to 'Action' (function expected, got no value)"},
      {"Std.Predicate_int({})", "bad argument #1 to 'Predicate_int' (function expected, got table)"},
      {"GlivCamera.GetAxisFunc(function() end, 7)", "bad argument #2 to 'GetAxisFunc' (table expected, got number)"},
      {"CS.DownloadInGame.finishCall()", "bad argument #1 to 'finishCall' (function expected, got no value)"},
      {"UISimpleScrollView.UpdateIndexInfo(print, 7)",
       "bad argument #2 to 'UpdateIndexInfo' (table expected, got number)"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.chunk), c.error) << c.chunk;
  // Arguments past the self table are ignored.
  EXPECT_EQ(ErrorOf("Std.Action(print, {}, 5)"), "no error");
}

TEST_F(RegistryPlatformTest, CallbacksCallTheirFunctionConvertResultsAndReportErrors) {
  // Made from nil: nothing runs and the result type's default comes back.
  EXPECT_FALSE(Callback<bool(int32_t)>("cb = Std.Predicate_int(nil)")(3));
  EXPECT_EQ(Callback<int32_t(int32_t, int32_t)>("cb = Std.Comparison_int(nil)")(1, 2), 0);
  EXPECT_EQ(Callback<std::string(const std::string&)>("cb = GlivLabel.ModifierFunc(nil)")("x"), "");

  // Arguments in order, the first result converted; with a table, the table comes first.
  EXPECT_EQ(Callback<int32_t(int32_t, int32_t)>("cb = Std.Comparison_int(function(a, b) return a - b, 99 end)")(7, 2), 5);
  EXPECT_EQ(Callback<std::string(const std::string&)>(
                "view = {tag = '#'} cb = GlivLabel.ModifierFunc(function(self, s) return self.tag .. s end, view)")("1"),
            "#1");
  // A truth value is the first result as Lua sees it: 0 counts as true, a first nil as false.
  EXPECT_TRUE(Callback<bool(int32_t)>("cb = Std.Predicate_int(function() return 0 end)")(1));
  EXPECT_FALSE(Callback<bool(int32_t)>("cb = Std.Predicate_int(function() return nil, true end)")(1));

  // A script error ends the call as an exception in the native caller; the stack is as it was.
  auto failing = Callback<void(int32_t)>("cb = Std.Action_int(function(n) error('bad ' .. n, 0) end)");
  const int top = lua_gettop(state_.L());
  try {
    failing(4);
    ADD_FAILURE() << "no exception";
  } catch (const luabind::LuaError& e) {
    EXPECT_STREQ(e.what(), "bad 4");
  }
  EXPECT_EQ(lua_gettop(state_.L()), top);
}

TEST_F(RegistryPlatformTest, ToolkitFieldsTakeTheirFactoriesCallbacks) {
  auto grid = world().CreateObject("grid")->AddComponent<widgets::Grid>();
  SetGlobal("grid", grid);
  state_.DoString("count = 0 grid.onReposition = GlivGrid.OnReposition(function() count = count + 1 end)");
  grid->Reposition();
  EXPECT_EQ(Eval("count"), "1");

  // A label's modifier changes what is laid out, not the text.
  auto label = world().CreateObject("label")->AddComponent<widgets::Label>();
  SetGlobal("label", label);
  state_.DoString("label.overflowMethod = 2 label.text = 'abc' label.customModifier = GlivLabel.ModifierFunc(string.upper)");
  EXPECT_EQ(label->processedText(), "ABC");
  EXPECT_EQ(label->text(), "abc");

  // The camera's input hooks: a script replaces the axis, and nil gives the engine's input back.
  state_.DoString("GlivCamera.GetAxis = GlivCamera.GetAxisFunc(function(name) return #name end)");
  ASSERT_TRUE(widgets::EventCamera::GetAxis);
  EXPECT_FLOAT_EQ(widgets::EventCamera::GetAxis("Mouse ScrollWheel"), 17.0f);
  state_.DoString("GlivCamera.GetAxis = nil");
  EXPECT_FALSE(widgets::EventCamera::GetAxis);
  // A factory of another signature does not fit the field.
  EXPECT_EQ(ErrorOf("GlivCamera.GetAxis = Std.Action(print)"), "bad argument #1 to '?' (function expected, got userdata)");
}

TEST_F(RegistryPlatformTest, EngineTypesBindWithTheirLazyBasesAndWork) {
  auto owner = world().CreateObject("line");
  auto line = owner->AddComponent<engine::LineRenderer>();
  SetGlobal("line", line);
  // The renderer base is bound with the line, so its members are reached through the line.
  EXPECT_EQ(Eval("rawget(OstavEngine, 'Renderer') ~= nil and line.sortingOrder"), "0");
  state_.DoString("line.positionCount = 2 line:SetPosition(1, Vector3.New(1, 2, 3))");
  EXPECT_FLOAT_EQ(line->GetPosition(1).y, 2.0f);
  EXPECT_NE(ErrorOf("line:GetPosition(5)"), "no error");
  EXPECT_NE(ErrorOf("line.positionCount = 2147483647"), "no error");
  EXPECT_EQ(line->positionCount(), 2) << "a refused count changes nothing";

  // A box in front of the origin is hit along +z within reach only.
  auto box = world().CreateObject("box");
  box->transform()->set_position({0, 0, 5});
  box->AddComponent<engine::BoxCollider>();
  EXPECT_EQ(Eval("OstavEngine.Physics.Raycast(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1), 10, -1)"), "true");
  EXPECT_EQ(Eval("OstavEngine.Physics.Raycast(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1), 4, -1)"), "false");
  EXPECT_EQ(Eval("OstavEngine.Physics.Raycast(Vector3.New(0, 0, 0), Vector3.New(0, 0, 0), 10, -1)"), "false");

  // Space: a move along the object's own axes after a quarter turn.
  SetGlobal("t", box->transform());
  state_.DoString("local Space = require('OstavEngine.Space') t:Rotate(Vector3.New(0, 90, 0), Space.Self) "
                  "t:Translate(Vector3.New(0, 0, 1), Space.Self)");
  EXPECT_NEAR(box->transform()->position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(box->transform()->position().z, 5.0f, 1e-5f);
}

TEST_F(RegistryPlatformTest, ClassLibraryValuesStreamsTablesAndExpressions) {
  // Date-time and time-span arithmetic.
  EXPECT_EQ(Eval("(Std.DateTime.New(2026, 3, 2) - Std.DateTime.New(2026, 3, 1)).TotalHours"), "24");
  EXPECT_EQ(Eval("Std.DateTime.New(2026, 3, 1) + Std.TimeSpan.New(1, 30, 0)"), "2026-03-01 01:30:00");
  EXPECT_EQ(Eval("Std.TimeSpan.New(0, 0, 90) == Std.TimeSpan.FromSeconds(90)"), "true");
  EXPECT_EQ(Eval("tostring(Std.TimeSpan.New(-5400 * 10000000))"), "-01:30:00");
  EXPECT_NE(ErrorOf("return Std.TimeSpan.FromSeconds(0 / 0)"), "no error");
  EXPECT_NE(ErrorOf("return Std.TimeSpan.New(2147483647, 0, 0)"), "no error");
  EXPECT_EQ(Eval("Std.TimeSpan.New(-10000000, 0, 0, 0).TotalDays"), "-10000000");

  // A writer and a reader on one memory stream; a reader past the end raises.
  state_.DoString(R"(
    local stream = require('Std.IO.MemoryStream').New()
    local w = require('Std.IO.BinaryWriter').New(stream)
    w:WriteInt32(-7) w:WriteDouble(0.25) w:WriteBoolean(true)
    stream.Position = 0
    local r = require('Std.IO.BinaryReader').New(stream)
    round = r:ReadInt32() .. ' ' .. r:ReadDouble() .. ' ' .. tostring(r:ReadBoolean()) .. ' ' .. stream.Length
    past = select(2, pcall(r.ReadInt32, r))
  )");
  EXPECT_EQ(Eval("round"), "-7 0.25 true 13");
  EXPECT_EQ(Eval("past"), "the stream ended before the value");

  // The hash table keeps JSON-shaped values; a key added twice raises.
  state_.DoString("h = Std.Collections.Hashtable.New() h:Add('a', {1, 2}) h:Set('b', 'x') h:Set('b', nil)");
  EXPECT_EQ(Eval("h.Count .. ' ' .. h:Get('a')[2] .. ' ' .. tostring(h:ContainsKey('b'))"), "1 2 false");
  EXPECT_EQ(ErrorOf("h:Add('a', 1)"), "the key is in the table already: a");

  // Expressions: groups, an evaluator, a bad pattern, and a pattern that would backtrack forever.
  state_.DoString("Regex = require('Std.Text.RegularExpressions.Regex')");
  EXPECT_EQ(Eval("Regex.New('(\\\\d+)'):Replace('a1b22', '<$1>')"), "a<1>b<22>");
  EXPECT_EQ(Eval("Regex.New('\\\\d'):Replace('a1b2', Std.Text.RegularExpressions.MatchEvaluator("
                 "function(m) return m.Value * 2 .. '@' .. m.Index end))"),
            "a2@1b4@3");
  EXPECT_EQ(Eval("(function() local p = Regex.New(',\\\\s*'):Split('a, b,c') return p[0] .. p[1] .. p[2] .. p.Count end)()"),
            "abc3");
  EXPECT_EQ(Eval("Regex.IsMatch('abc', '^a')"), "true");
  EXPECT_NE(ErrorOf("Regex.New('(')"), "no error");
  EXPECT_EQ(ErrorOf("Regex.New('(a+)+$'):IsMatch(string.rep('a', 40) .. 'b')").find("regular expression failed"), 0u);
}

TEST_F(RegistryPlatformTest, ScriptFileWritesStayInTheDataFolder) {
  const std::string inside = (Data() / "note.txt").string();
  state_.DoString("Std.IO.File.WriteAllText('" + inside + "', 'kept')");
  EXPECT_EQ(Eval("Std.IO.File.ReadAllText('" + inside + "')"), "kept");
  EXPECT_EQ(Eval("require('Std.IO.FileInfo').New('" + inside + "').Length"), "4");
  for (const std::string& chunk : std::vector<std::string>{"Std.IO.File.WriteAllText('/tmp/hx-outside.txt', 'x')",
                                  "Std.IO.File.Delete('" + (Data() / ".." / "x").string() + "')",
                                  "Std.IO.File.Copy('" + inside + "', '/tmp/hx-outside.txt', true)"}) {
    EXPECT_NE(ErrorOf(chunk).find("refused path"), std::string::npos) << chunk;
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/hx-outside.txt"));
}

}  // namespace
