/*
 * Drives the coroutine API from Lua chunks while a virtual world is stepped by hand, and checks on
 * which frame each routine resumes, stops or fails. A small behaviour forwards the world's frame
 * events to the Lua state and also hosts the routines' tasks, so one object supplies both. Most
 * tests start routines with DoString, step the world, then read Lua globals back as text through
 * Eval. A routine runs up to its first wait inside the start call, so some results are there
 * before any frame has passed.
 */
#include "luabind/script_routines.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <functional>

#include "engine/core/async_operation.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "luabind/lua_state_test_util.h"
#include "luabind/lua_state.h"
#include "luabind/registrar.h"
#include "luabind/stack.h"

namespace luabind {
namespace {

// The script host's frame hooks in miniature: the frame events with their status protocol.
class ScriptDriver : public engine::WenkBehaviour {
 public:
  // Set by the fixture before the first step. The hooks dereference it unchecked, so a test that
  // clears it must also disable the driver before stepping again.
  LuaState* state = nullptr;

 protected:
  void Update() override {
    const auto& time = world()->time();
    Finish(state->RunUpdate(time.deltaTime, time.unscaledDeltaTime));
  }
  void LateUpdate() override { Finish(state->RunLateUpdate()); }
  void FixedUpdate() override { Finish(state->RunFixedUpdate(world()->time().fixedDeltaTime)); }

 private:
  // Keeps the Lua stack level from frame to frame: a zero status leaves one slot to drop, any
  // other leaves two with the message on top. The message is copied out before the pop, while the
  // stack still holds its string.
  void Finish(int status) {
    if (status == 0) {
      state->Pop(1);
      return;
    }
    const std::string message = state->ToString(-1);
    state->Pop(2);
    throw std::runtime_error(message);
  }
};

// An operation that finishes only when the test says so, which makes the frame of its completion
// exact.
class Request : public engine::Object, public engine::AsyncOperation {
 public:
  using engine::Object::Object;
  void Complete() { MarkDone(); }
};

class ScriptRoutinesTest : public ::testing::Test {
 protected:
  // The log is reset so that error counts cover one test alone, and the routine API goes in only
  // after Start.
  void SetUp() override {
    engine::EngineLog::Reset();
    state.FinishOnMainThread();
    state.Start();
    driver->state = &state;
    StartScriptRoutines(state, driver);
    Registrar r(state);
    r.BeginModule("");
    r.BeginClass<Request>("Request").EndClass();
    r.EndModule();
  }

  std::string Eval(const std::string& expr) { return luabind::testing::Eval(state, expr); }
  // The chunk name passed here is the one the expected messages quote as [string "chunk"]:1:.
  std::string ErrorOf(const std::string& chunk) {
    const std::string error = luabind::testing::ErrorOf(state, chunk, "chunk");
    return error.empty() ? "no error" : error;
  }
  // Frames stepped until done() holds, or -1 after `limit` frames.
  int FramesUntil(const std::function<bool()>& done, int limit = 400) {
    // Steps before it asks, so the smallest result is 1 even when the condition held already.
    for (int frames = 1; frames <= limit; ++frames) {
      world.Step();
      if (done()) return frames;
    }
    return -1;
  }

  engine::World world;  // virtual clock: 1/60 s per frame
  // Built from world, so it must be declared after it. The state comes last and is therefore
  // destroyed first, while its host still exists.
  std::shared_ptr<ScriptDriver> driver = world.CreateObject("LuaMgr")->AddComponent<ScriptDriver>();
  LuaState state;
};

TEST_F(ScriptRoutinesTest, WaitsResumeOnTheFrameTheirTimeIsDue) {
  struct Case {
    const char* wait;
    float timeScale;
    int frames;     // frames after the start until the routine resumes; -1: not within the limit
    int slack = 0;  // real time sums its frame deltas, so its deadline may land one frame later
  };
  // At half scale a frame adds 1/120 s of game time, so one second takes 120 frames; at zero scale
  // only real time moves, and 0.5 s is 30 frames. A step of 0 and a NaN wait still give up one
  // frame.
  const Case cases[] = {
      {"coroutine.wait(2)", 1.0f, 120},  // 120 frames of 1/60 s, not 119
      {"coroutine.wait(1)", 0.5f, 120},
      {"coroutine.wait(0.1)", 0.0f, -1},  // paused game time
      {"coroutine.waitrealtime(0.5)", 0.0f, 30, 1},
      {"coroutine.step(3)", 1.0f, 3},
      {"coroutine.step()", 1.0f, 1},
      {"coroutine.step(0)", 1.0f, 1},
      {"coroutine.yield()", 1.0f, 1},
      {"coroutine.wait(0/0)", 1.0f, 1},
  };
  for (const Case& c : cases) {
    world.set_timeScale(c.timeScale);
    state.DoString("resumed = false coroutine.start(function() " + std::string(c.wait) + " resumed = true end)");
    const int frames = FramesUntil([&] { return Eval("resumed") == "true"; }, 200);
    // With no slack the two bounds demand an exact frame. For the paused case both are -1, so a
    // resume at any frame within the limit fails.
    EXPECT_GE(frames, c.frames) << c.wait;
    EXPECT_LE(frames, c.frames + c.slack) << c.wait;
    state.DoString("resumed = nil");
  }
}

TEST_F(ScriptRoutinesTest, RoutineStartedInsideAFrameCountsFromThatFrame) {
  state.DoString(R"(
    UpdateBeat:Add(function()
      if Time.frameCount == 9 then
        coroutine.start(function(a, b) started = a .. b coroutine.wait(2) resumedAt = Time.frameCount end, 'x', 'y')
      end
    end)
  )");
  // The first step is frame 0, so ten steps end with frame 9, which starts the routine. Another
  // 119 end with frame 128, one short of 9 + 120 = 129.
  world.RunFrames(10);
  EXPECT_EQ(Eval("started"), "xy");
  world.RunFrames(119);
  EXPECT_EQ(Eval("resumedAt"), "nil");
  world.Step();
  EXPECT_EQ(Eval("resumedAt"), "129");
}

TEST_F(ScriptRoutinesTest, FrameOrderOfUpdateRoutinesLateUpdateAndEndOfFrame) {
  state.DoString(R"(
    log = {}
    UpdateBeat:Add(function() log[#log + 1] = 'update' end)
    LateUpdateBeat:Add(function() log[#log + 1] = 'late' end)
    FixedUpdateBeat:Add(function() log[#log + 1] = 'fixed' end)
    coroutine.start(function()
      log[#log + 1] = 'start'
      coroutine.waitforendofframe()
      log[#log + 1] = 'end of frame'
      coroutine.step()
      log[#log + 1] = 'step'
    end)
  )");
  // A fixed step as long as a frame gives one 'fixed' entry per frame; another length would change
  // the expected log.
  world.set_fixedDeltaTime(1.0f / 60.0f);
  world.RunFrames(2);
  EXPECT_EQ(Eval("table.concat(log, ',')"), "start,fixed,update,late,end of frame,fixed,update,step,late");
}

TEST_F(ScriptRoutinesTest, WaitsForANativeOperationItKeepsAlive) {
  auto request = std::make_shared<Request>("req");
  std::weak_ptr<Request> weak = request;
  Stack<std::shared_ptr<Request>>::Push(state.L(), request);
  lua_setglobal(state.L(), "req");
  state.DoString("coroutine.start(function() local r = req coroutine.waitforoperation(r) done = true end) req = nil");
  // The global is already nil, so in Lua only the suspended routine still refers to the object,
  // and collection must not take it.
  state.CollectAll();
  state.StepCollect();
  world.RunFrames(3);
  EXPECT_EQ(Eval("done"), "nil");
  // Completed while the test still has its pointer; after the reset only the script side can keep
  // the object.
  request->Complete();
  request.reset();
  EXPECT_FALSE(weak.expired());  // held by the waiting routine
  world.Step();
  EXPECT_EQ(Eval("done"), "true");
}

TEST_F(ScriptRoutinesTest, RoutinesStopWithTheirHostAndWhenStopped) {
  // The first step in selfStop lets start return and the global be assigned before the routine
  // passes itself to stop.
  state.DoString(R"(
    ticks, stoppedTicks = 0, 0
    forever = coroutine.start(function() while true do ticks = ticks + 1 coroutine.step() end end)
    stopped = coroutine.start(function() while true do stoppedTicks = stoppedTicks + 1 coroutine.step() end end)
    selfStop = coroutine.start(function() coroutine.step() coroutine.stop(selfStop) selfStopResumed = true end)
  )");
  world.RunFrames(2);
  state.DoString("coroutine.stop(stopped)");
  world.RunFrames(2);
  // Each loop counts once inside start and once per frame: 1 + 2 + 2 = 5, and 1 + 2 = 3 for the
  // one stopped after two frames.
  EXPECT_EQ(Eval("ticks .. ',' .. stoppedTicks"), "5,3");
  EXPECT_EQ(Eval("selfStopResumed"), "true");  // stop ends it at its next wait, not mid-step
  EXPECT_EQ(Eval("coroutine.isroutine(forever) and not coroutine.isroutine(stopped)"), "true");

  driver->gameObject()->SetActive(false);
  world.RunFrames(3);
  EXPECT_EQ(Eval("ticks"), "5");
  EXPECT_EQ(Eval("coroutine.isroutine(forever)"), "false");
  EXPECT_EQ(state.Routines()->Count(), 0u);
  // An inactive host refuses new routines; the engine logs why.
  EXPECT_EQ(Eval("coroutine.start(function() ticks = 100 end)"), "nil");
  // A refused function must not run even as far as its first wait, or ticks would be 100.
  EXPECT_EQ(Eval("ticks"), "5");
}

TEST_F(ScriptRoutinesTest, AFailingRoutineIsLoggedAndTheOthersGoOn) {
  state.DoString(R"(
    a, b = 0, 0
    coroutine.start(function() while true do a = a + 1 coroutine.step() end end)
    coroutine.start(function() coroutine.step(2) local t = nil t.field = 1 end)
    coroutine.start(function() coroutine.waitforoperation({}) end)
    coroutine.start(function() while true do b = b + 1 coroutine.step() end end)
  )");
  world.RunFrames(4);
  EXPECT_EQ(Eval("a .. ',' .. b"), "5,5");
  std::vector<engine::LogMessage> errors;
  for (const auto& message : engine::EngineLog::Recent()) {
    if (message.type == engine::LogType::Error) errors.push_back(message);
  }
  // The bad waitforoperation fails inside its start call and so is logged first, although the
  // routine started before it fails two frames later. The assertion is fatal because the lines
  // below index the list.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].condition.find("script routine failed: "), std::string::npos);
  EXPECT_NE(errors[0].condition.find("native asynchronous operation expected"), std::string::npos);
  EXPECT_NE(errors[1].condition.find("attempt to index local 't'"), std::string::npos);
  EXPECT_NE(errors[1].stackTrace.find("stack traceback"), std::string::npos);
  EXPECT_EQ(state.Routines()->Count(), 2u);
}

TEST_F(ScriptRoutinesTest, WaitsOutsideARoutineAreErrors) {
  EXPECT_EQ(ErrorOf("coroutine.wait(1)"), "[string \"chunk\"]:1: coroutine.wait must be called inside a script routine");
  // A plain coroutine run by a routine is no routine either.
  state.DoString(R"(
    coroutine.start(function()
      local inner = coroutine.create(function() coroutine.step() end)
      ok, message = coroutine.resume(inner)
    end)
  )");
  // No frame is needed: the inner coroutine fails during start, and resume hands its error back as
  // values instead of ending the outer routine.
  EXPECT_EQ(Eval("ok"), "false");
  EXPECT_NE(Eval("message").find("coroutine.step must be called inside a script routine"), std::string::npos);
  EXPECT_EQ(ErrorOf("coroutine.start(5)"),
            "[string \"chunk\"]:1: bad argument #1 to 'start' (function expected, got number)");
}

TEST_F(ScriptRoutinesTest, DisposingTheStateEndsItsRoutines) {
  state.DoString("coroutine.start(function() while true do coroutine.step() end end)");
  world.Step();
  EXPECT_EQ(driver->runningCoroutineCount(), 1u);
  driver->state = nullptr;
  driver->set_enabled(false);  // the frame hooks no longer run; the host still hosts tasks
  // Disabling the driver left the task running, so the count of zero comes from Dispose. The steps
  // after it would show a task still resuming into the closed state.
  state.Dispose();
  EXPECT_EQ(driver->runningCoroutineCount(), 0u);
  world.RunFrames(2);
}

}  // namespace
}  // namespace luabind
