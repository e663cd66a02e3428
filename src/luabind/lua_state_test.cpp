/*
 * Checks LuaState against a real VM. The fixture gives it a loader that serves modules from a map
 * and records each requested name, then runs the normal startup. Its helpers evaluate a Lua
 * expression by way of a global, and the tests compare results, stack tops and engine log entries.
 * The life test builds its own state because it disposes of it midway and then creates another.
 */
#include "luabind/lua_state.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <thread>

#include "engine/log/engine_log.h"
#include "luabind/stack.h"

namespace luabind {
namespace {

class LuaStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineLog::Reset();
    state.SetLoader([this](const std::string& name) -> std::optional<std::vector<uint8_t>> {
      requested.push_back(name);
      auto it = modules.find(name);
      if (it == modules.end()) return std::vector<uint8_t>{};  // the host's answer to a miss: an empty module
      return std::vector<uint8_t>(it->second.begin(), it->second.end());
    });
    state.FinishOnMainThread();
    state.Start();
  }

  // DoString discards a chunk's results, so the value travels through the global __result. A value
  // that is not a number reads as 0.
  double Number(const std::string& expr) {
    state.DoString("__result = " + expr);
    lua_getglobal(state.L(), "__result");
    double value = lua_tonumber(state.L(), -1);
    lua_pop(state.L(), 1);
    return value;
  }
  std::string Text(const std::string& expr) {
    // tostring runs inside Lua so that nil and booleans give text too; lua_tostring alone returns
    // null for them.
    state.DoString("__result = tostring(" + expr + ")");
    lua_getglobal(state.L(), "__result");
    std::string value = lua_tostring(state.L(), -1);
    lua_pop(state.L(), 1);
    return value;
  }

  LuaState state;
  std::map<std::string, std::string> modules;
  std::vector<std::string> requested;
};

TEST_F(LuaStateTest, LoaderHookServesRequireDofileAndLoadfileAfterPreload) {
  modules["NetWork/Protocol"] = "return {answer = 42}";
  modules["util.lua"] = "return 7";
  EXPECT_EQ(Number("require('NetWork.Protocol').answer"), 42);
  EXPECT_EQ(Number("dofile('util.lua')"), 7);
  EXPECT_EQ(Number("loadfile('util.lua')()"), 7);
  EXPECT_EQ(Text("package.path .. '|' .. package.cpath"), "|");
  // A preload wins over the hook.
  state.DoString("package.preload['pre'] = function() return 'preloaded' end");
  EXPECT_EQ(Text("require('pre')"), "preloaded");
  // A miss the host answers with no bytes loads as an empty module.
  EXPECT_EQ(Text("require('Missing/Thing')"), "true");
  // The exact list also shows what did not happen: startup asked the loader for nothing, 'pre'
  // never got to it, and util.lua was read again by loadfile after dofile, with no caching.
  EXPECT_EQ(requested, (std::vector<std::string>{"NetWork/Protocol", "util.lua", "util.lua", "Missing/Thing"}));
}

TEST_F(LuaStateTest, ScriptErrorsComeBackAsLuaErrorAndKeepTheStack) {
  const int top = state.Top();
  try {
    state.DoString("local function inner() error('boom', 0) end\ninner()", "probe");
    FAIL();
  } catch (const LuaError& e) {
    // The message alone, and the traceback taken where the script failed.
    EXPECT_STREQ(e.what(), "boom");
    EXPECT_EQ(e.traceback().rfind("stack traceback:", 0), 0u) << e.traceback();
    EXPECT_NE(e.traceback().find("probe\"]:1: in function 'inner'"), std::string::npos) << e.traceback();
  }
  EXPECT_THROW(state.DoString("this is not lua"), LuaError);
  EXPECT_EQ(state.Top(), top);
}

TEST_F(LuaStateTest, QuotedStringsCarryAnyTextIntoAChunk) {
  // Two control bytes have a digit after them. Without padding, byte 1 and '2' would become \12, a
  // newline, and byte 0 and '9' would become \09, a tab.
  const std::string text = std::string("a\"b\\c\n\r\x01" "2]] ..os.exit()", 18) + std::string(1, '\0') + "9";
  state.DoString("quoted = " + QuotedLuaString(text));
  lua_getglobal(state.L(), "quoted");
  size_t length = 0;
  const char* back = lua_tolstring(state.L(), -1, &length);
  EXPECT_EQ(std::string(back, length), text);
  lua_pop(state.L(), 1);
}

TEST_F(LuaStateTest, DottedLookupCallsAndLogsMisses) {
  state.DoString(R"(
    HxGameLua = {calls = 0}
    function HxGameLua.UpdateHintCode(n, s, b, t) HxGameLua.calls = HxGameLua.calls + 1
      HxGameLua.last = tostring(n) .. s .. tostring(b) .. t.key return n * 2 end
  )");
  LuaFunction fn = state.GetFunction("HxGameLua.UpdateHintCode");
  ASSERT_TRUE(fn);
  LuaTable table = state.NewTable();
  table.Set("key", std::string("K"));
  EXPECT_EQ(fn.Invoke<int>(21, std::string("x"), true, table), 42);
  EXPECT_EQ(Text("HxGameLua.last"), "21xtrueK");

  // Misses are written only while the layer's log is on.
  EXPECT_FALSE(state.GetFunction("HxGameLua.Nothing"));
  EXPECT_TRUE(engine::EngineLog::Recent().empty());
  state.SetLogEnabled(true);
  EXPECT_FALSE(state.GetFunction("HxGameLua.Nothing"));
  // Nope is nil, so the walk stops before Deeper, and the miss is logged once under the whole
  // name.
  EXPECT_FALSE(state.GetFunction("Nope.Deeper.Still"));
  auto recent = engine::EngineLog::Recent();
  ASSERT_EQ(recent.size(), 2u);
  EXPECT_EQ(recent[0].condition, "Lua function HxGameLua.Nothing not exists");
  // Calling an empty handle does nothing.
  EXPECT_NO_THROW(state.GetFunction("Nope", false).Call(1));
}

TEST(LuaStateLifeTest, HandlesAreDeadAfterDisposeAndReleaseIsQueuedFromAnyThread) {
  auto state = std::make_unique<LuaState>();
  state->FinishOnMainThread();
  state->Start();
  state->DoString("counter = 0 function bump() counter = counter + 1 end");
  LuaFunction bump = state->GetFunction("bump");
  {
    LuaFunction other = state->GetFunction("bump");
    // The handle is dropped on the worker, which queues its reference and leaves the VM alone. The
    // moved-from other adds no second entry when the block ends, so exactly one is pending.
    std::thread worker([moved = std::move(other)]() mutable { moved = LuaFunction(); });
    worker.join();
  }
  EXPECT_EQ(state->link()->PendingCount(), 1u);
  state->ReleaseQueued();
  EXPECT_EQ(state->link()->PendingCount(), 0u);

  bump.Call();
  const uint64_t generation = state->generation();
  state->Dispose();
  EXPECT_FALSE(bump.Alive());
  EXPECT_NO_THROW(bump.Call());
  EXPECT_EQ(bump.Invoke<int>(), 0);
  bump = LuaFunction();  // dropping a dead handle is harmless

  LuaState next;
  EXPECT_GT(next.generation(), generation);
}

TEST_F(LuaStateTest, FrameEventsFollowTheStatusProtocol) {
  state.DoString(R"(
    log = {}
    UpdateBeat:Add(function(dt) log[#log + 1] = 'u' .. Time.deltaTime end)
    local owner = {name = 'late'}
    LateUpdateBeat:Add(function(self) log[#log + 1] = self.name end, owner)
    FixedUpdateBeat:Add(function() log[#log + 1] = 'f' .. Time.fixedDeltaTime end)
  )");
  ASSERT_EQ(state.Top(), 0);
  EXPECT_EQ(state.RunUpdate(0.5f, 0.25f), 0);
  state.Pop(1);
  EXPECT_EQ(state.RunLateUpdate(), 0);
  state.Pop(1);
  EXPECT_EQ(state.RunFixedUpdate(0.125f), 0);
  state.Pop(1);
  EXPECT_TRUE(state.CheckTop());
  // 0.5 and 0.125 are exact in binary and print short; 0.1f would print as 0.10000000149012. The u
  // entry shows that Time.deltaTime takes the first argument, not the unscaled one, and late shows
  // that the owner is passed as self.
  EXPECT_EQ(Text("table.concat(log, ',')"), "u0.5,late,f0.125");

  state.DoString("UpdateBeat:Add(function() error('frame failed', 0) end)");
  EXPECT_NE(state.RunUpdate(0.1f, 0.1f), 0);
  EXPECT_EQ(state.ToString(-1), "frame failed");
  EXPECT_NE(state.lastTraceback().find("stack traceback:"), std::string::npos);
  state.Pop(2);
  EXPECT_TRUE(state.CheckTop());
}

TEST_F(LuaStateTest, SubscribersChangedDuringAnEventTakeEffectAtItsNextRun) {
  state.DoString(R"(
    log = {}
    local ev = event("Test")
    local function second() log[#log + 1] = "second" end
    local function late() log[#log + 1] = "late" end
    local function first()
      log[#log + 1] = "first"
      ev:Remove(first)   -- itself, while the event runs
      ev:Remove(second)  -- one not yet called in this run
      ev:Add(late)
    end
    ev:Add(first)
    ev:Add(second)
    ev()                 -- this run walks the subscribers it started with
    log[#log + 1] = "|"
    ev()
    count = ev:Count()
    local owner = {name = "owner"}
    local function method(self, value) log[#log + 1] = self.name .. value end
    ev:Add(method, owner)
    ev(7)
    removed = ev:Remove(method, owner) and not ev:Remove(method, owner)
  )");
  // The first call logs first and second, though second was removed during it. Afterwards only
  // late is subscribed, so it alone follows the bar. The last call runs late and then the method,
  // which gets its owner before the value 7.
  EXPECT_EQ(Text("table.concat(log, ',')"), "first,second,|,late,late,owner7");
  EXPECT_EQ(Text("count"), "1");
  // True only if the first Remove of the pair succeeds and the repeat, with nothing left to
  // remove, reports failure.
  EXPECT_EQ(Text("removed"), "true");
}

TEST_F(LuaStateTest, IntegersAreCutTowardZeroAndGuarded) {
  struct Case {
    double in;
    int32_t out;
  };
  // Cut, not floored: -2.9 gives -2, not -3. Values out of range stop at the nearest limit,
  // infinity included, and NaN, which has no nearest integer, gives 0.
  for (const Case& c : {Case{2.9, 2}, Case{-2.9, -2}, Case{1e20, INT32_MAX}, Case{-1e20, INT32_MIN},
                        Case{std::numeric_limits<double>::quiet_NaN(), 0},
                        Case{std::numeric_limits<double>::infinity(), INT32_MAX}}) {
    lua_pushnumber(state.L(), c.in);
    EXPECT_EQ(Stack<int32_t>::Check(state.L(), -1, 1), c.out) << c.in;
    lua_pop(state.L(), 1);
  }
  // 2^52 is below 2^53, up to which a double, the form of a Lua number, holds every integer
  // exactly.
  Stack<int64_t>::Push(state.L(), int64_t{1} << 52);
  EXPECT_EQ(Stack<int64_t>::Get(state.L(), -1), int64_t{1} << 52);
  lua_pop(state.L(), 1);
  const std::string bytes("a\0b", 3);
  Stack<std::string>::Push(state.L(), bytes);
  EXPECT_EQ(Stack<std::string>::Check(state.L(), -1, 1), bytes);
  Stack<std::optional<std::string>>::Push(state.L(), std::nullopt);
  EXPECT_TRUE(lua_isnil(state.L(), -1));
  lua_pop(state.L(), 2);
}

}  // namespace
}  // namespace luabind
