/*
 * Runs Lua threads as engine tasks, so a script function can pause for time, frames or an engine
 * operation. Starting a routine creates the thread, records it in the running set and gives the
 * host a task that resumes it. Each wait function yields a marker, a kind and a value; the task
 * decodes these, awaits the matching engine object and resumes the thread again. The wait
 * functions consult the running set, so a thread has to be recorded before its first step.
 */
#include "luabind/script_routines.h"

#include <lua.hpp>

#include <cmath>
#include <string>

#include "engine/log/engine_log.h"
#include "engine/tasks/task.h"
#include "luabind/call.h"
#include "luabind/lua_state.h"
#include "luabind/object_access.h"

namespace luabind {
namespace {

// First value of every yield made by a wait function, so a plain coroutine.yield() is told apart.
char gWaitMarker;

enum class WaitKind : int { Seconds = 1, RealSeconds, Frames, EndOfFrame, Operation };

// The defaults describe a wait of one frame, so whatever ReadWait does not recognise resumes on
// the next frame.
struct Wait {
  WaitKind kind = WaitKind::Frames;
  float seconds = 0;
  int32_t frames = 1;
  std::shared_ptr<engine::AsyncOperation> operation;
};

// Takes the routine out of its set when the task frame goes, however the task ends.
struct Membership {
  // Weak, so a suspended task does not keep the set alive; once the set is gone there is nothing
  // to take out.
  std::weak_ptr<ScriptRoutines> owner;
  lua_State* thread;
  Membership(std::weak_ptr<ScriptRoutines> o, lua_State* t) : owner(std::move(o)), thread(t) {}
  Membership(const Membership&) = delete;
  Membership& operator=(const Membership&) = delete;
  ~Membership() {
    if (auto set = owner.lock()) set->Forget(thread);
  }
};

void ReadWait(lua_State* co, Wait& wait) {
  const int top = lua_gettop(co);
  // The three values sit on top of the stack: wait(2) leaves the marker, 1 and 2, so the marker is
  // at top - 2.
  if (top < 3 || lua_touserdata(co, top - 2) != &gWaitMarker) return;  // a bare yield: next frame
  const auto kind = static_cast<WaitKind>(lua_tointeger(co, top - 1));
  switch (kind) {
    case WaitKind::Seconds:
    case WaitKind::RealSeconds:
      wait.kind = kind;
      wait.seconds = static_cast<float>(lua_tonumber(co, top));
      break;
    case WaitKind::Frames:
      wait.frames = NumberToInteger<int32_t>(lua_tonumber(co, top));
      break;
    case WaitKind::EndOfFrame:
      wait.kind = kind;
      break;
    case WaitKind::Operation:
      if (ObjectBox* box = ObjectTranslator::ToBox(co, top)) {
        if (engine::AsyncOperation* op = AsOperation(*box)) {
          wait.kind = kind;
          // The aliasing constructor shares ownership with the box's holder but points at the
          // operation, which keeps it alive after the yielded values are popped.
          wait.operation = std::shared_ptr<engine::AsyncOperation>(BoxHolder(co, *box), op);
        }
      }
      break;
  }
}

void LogFailure(lua_State* mainL, lua_State* co) {
  const char* message = lua_tostring(co, -1);
  const std::string text = message != nullptr ? message : "(error object is not a string)";
  // A failed resume leaves the thread's stack unwound, so its calls can still be walked; the trace
  // text is pushed on the main state.
  luaL_traceback(mainL, co, nullptr, 0);
  const std::string trace = lua_tostring(mainL, -1) != nullptr ? lua_tostring(mainL, -1) : "";
  lua_pop(mainL, 1);
  engine::EngineLog::Write(engine::LogType::Error, "script routine failed: " + text, trace);
}

// One step of the routine. False when it has ended (returned or failed; a failure is logged).
bool ResumeOnce(lua_State* mainL, lua_State* co, int nargs, Wait& wait) {
  const int status = lua_resume(co, nargs);
  if (status == LUA_YIELD) {
    ReadWait(co, wait);
    // Clears the yielded values only after ReadWait has used them, so the next resume starts
    // without leftovers.
    lua_settop(co, 0);
    return true;
  }
  if (status != 0) LogFailure(mainL, co);
  return false;
}

// Parameters are taken by value because they must live in the task frame across suspensions; the
// anchor keeps the Lua thread from being collected meanwhile.
engine::Task RunRoutine(std::weak_ptr<ScriptRoutines> owner, std::shared_ptr<StateLink> link, uint64_t generation,
                        LuaRef anchor, lua_State* co, int nargs) {
  const Membership membership(std::move(owner), co);
  int args = nargs;
  for (;;) {
    // Tested before every resume, since the Lua state may have gone during the wait and the thread
    // pointer with it.
    if (!link->Alive(generation)) co_return;
    Wait wait;
    if (!ResumeOnce(anchor.L(), co, args, wait)) co_return;
    // Only the first resume passes the start arguments; later ones pass none, so wait functions
    // return nothing to the script.
    args = 0;
    switch (wait.kind) {
      case WaitKind::Seconds: co_await engine::WaitForSeconds{wait.seconds}; break;
      case WaitKind::RealSeconds: co_await engine::WaitForSecondsRealtime{wait.seconds}; break;
      case WaitKind::Frames: co_await engine::WaitFrames{wait.frames}; break;
      case WaitKind::EndOfFrame: co_await engine::WaitForEndOfFrame{}; break;
      case WaitKind::Operation: co_await wait.operation; break;
    }
  }
}

ScriptRoutines* RoutinesOf(lua_State* L) {
  LuaState* state = LuaState::From(L);
  return state != nullptr ? state->Routines() : nullptr;
}

// The wait functions: no C++ object with a destructor lives here, so their Lua errors unwind cleanly.
int YieldWait(lua_State* L, const char* name, WaitKind kind) {
  ScriptRoutines* routines = RoutinesOf(L);
  // A coroutine the script made itself is refused too, as its yield would go to its Lua resumer
  // and not to RunRoutine.
  if (routines == nullptr || !routines->IsRoutine(L)) {
    return luaL_error(L, "coroutine.%s must be called inside a script routine", name);
  }
  lua_pushlightuserdata(L, &gWaitMarker);
  lua_pushinteger(L, static_cast<lua_Integer>(kind));
  // The caller left the value on top; after two pushes it is at -3.
  lua_pushvalue(L, -3);
  return lua_yield(L, 3);
}

// A wait of NaN or fewer than no seconds is a wait of no time; infinity waits for ever.
double CheckSeconds(lua_State* L) {
  const double seconds = luaL_checknumber(L, 1);
  // NaN needs its own test because it compares false with zero.
  return std::isnan(seconds) || seconds < 0 ? 0.0 : seconds;
}

int LuaWait(lua_State* L) {
  lua_pushnumber(L, CheckSeconds(L));
  return YieldWait(L, "wait", WaitKind::Seconds);
}

int LuaWaitRealtime(lua_State* L) {
  lua_pushnumber(L, CheckSeconds(L));
  return YieldWait(L, "waitrealtime", WaitKind::RealSeconds);
}

// At least one frame, so a routine looping on step(0) cannot hang the frame.
int LuaStep(lua_State* L) {
  // A missing count means 1. For step(5) the yield carries the marker, 3 and 5, and ReadWait sets
  // five frames.
  const int32_t frames = NumberToInteger<int32_t>(luaL_optnumber(L, 1, 1));
  lua_pushnumber(L, frames < 1 ? 1 : frames);
  return YieldWait(L, "step", WaitKind::Frames);
}

int LuaWaitForEndOfFrame(lua_State* L) {
  // A filler, so that this yield also has the three values ReadWait expects.
  lua_pushnil(L);
  return YieldWait(L, "waitforendofframe", WaitKind::EndOfFrame);
}

int LuaWaitForOperation(lua_State* L) {
  ObjectBox* box = ObjectTranslator::ToBox(L, 1);
  // Checked here so the script gets an argument error; ReadWait would quietly turn a wrong object
  // into a one-frame wait.
  if (box == nullptr || AsOperation(*box) == nullptr) {
    return luaL_argerror(L, 1, "native asynchronous operation expected");
  }
  lua_pushvalue(L, 1);
  return YieldWait(L, "waitforoperation", WaitKind::Operation);
}

int StartBody(lua_State* L) {
  LuaState* state = LuaState::From(L);
  ScriptRoutines* routines = state != nullptr ? state->Routines() : nullptr;
  if (routines == nullptr) throw std::runtime_error("script routines are not installed");
  routines->Start(*state, L);
  return 1;
}

int LuaStart(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  const int results = Guarded(L, StartBody);
  // A negative result means failure; the Lua error is raised only here, after StartBody and its
  // C++ objects have been left.
  return results < 0 ? lua_error(L) : results;
}

int LuaStop(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTHREAD);
  if (ScriptRoutines* routines = RoutinesOf(L)) routines->Stop(lua_tothread(L, 1));
  return 0;
}

int LuaIsRoutine(lua_State* L) {
  // Without an argument the question is about the calling thread.
  lua_State* thread = lua_isnoneornil(L, 1) ? L : lua_tothread(L, 1);
  if (thread == nullptr) return luaL_typerror(L, 1, "thread");
  ScriptRoutines* routines = RoutinesOf(L);
  lua_pushboolean(L, routines != nullptr && routines->IsRoutine(thread) ? 1 : 0);
  return 1;
}

}  // namespace

void ScriptRoutines::Start(LuaState& state, lua_State* L) {
  auto host = host_.lock();
  if (!host) throw std::runtime_error("script routines have no task host");
  // All but the function are arguments. For start(f, 10, 20) the top is 3 and nargs 2; after the
  // insert the stack is thread, f, 10, 20, and the upper three move to the new thread.
  const int nargs = lua_gettop(L) - 1;
  lua_State* co = lua_newthread(L);
  LuaRef anchor(L, -1);
  lua_insert(L, 1);  // the thread stays as the result; the function and its arguments move over
  lua_xmove(L, co, nargs + 1);
  // Entered with an empty handle before the host starts the task, because the first step may
  // already call a wait function.
  running_.emplace(co, std::weak_ptr<engine::Coroutine>());
  auto started = host->StartCoroutine(RunRoutine(weak_from_this(), state.link(), state.generation(),
                                                 std::move(anchor), co, nargs));
  // Looked up afresh, since a routine that finished inside StartCoroutine has already been removed
  // by its Membership.
  auto entry = running_.find(co);
  if (!started) {
    // The host refused (inactive object; the engine logged it): the routine never ran.
    if (entry != running_.end()) running_.erase(entry);
    lua_pop(L, 1);
    lua_pushnil(L);
    return;
  }
  if (entry != running_.end() && !started->isDone()) entry->second = started;
}

void ScriptRoutines::Stop(lua_State* thread) {
  auto entry = running_.find(thread);
  if (entry == running_.end()) return;
  auto coroutine = entry->second.lock();
  // Erased before stopping, because destroying the task frame calls Forget for the same thread;
  // the handle was locked first, as the entry is invalid afterwards.
  running_.erase(entry);
  if (coroutine) coroutine->Stop();
}

void ScriptRoutines::StopAll() {
  // Stopping a task can reach back into running_ through Forget, so the loop walks a separate map.
  auto all = std::move(running_);
  running_.clear();
  for (auto& [thread, weak] : all) {
    if (auto coroutine = weak.lock()) coroutine->Stop();
  }
}

void StartScriptRoutines(LuaState& state, std::shared_ptr<engine::WenkBehaviour> host) {
  if (ScriptRoutines* existing = state.Routines()) {
    // A repeated call only swaps the host; the set and the registered functions stay.
    existing->SetHost(host);
    return;
  }
  state.SetRoutines(std::make_shared<ScriptRoutines>(host));
  lua_State* L = state.L();
  // The functions join Lua's standard coroutine table, which must therefore be loaded already.
  lua_getglobal(L, "coroutine");
  const luaL_Reg functions[] = {{"start", LuaStart},
                                {"stop", LuaStop},
                                {"isroutine", LuaIsRoutine},
                                {"wait", LuaWait},
                                {"waitrealtime", LuaWaitRealtime},
                                {"step", LuaStep},
                                {"waitforendofframe", LuaWaitForEndOfFrame},
                                {"waitforoperation", LuaWaitForOperation}};
  for (const luaL_Reg& fn : functions) {
    lua_pushcfunction(L, fn.func);
    lua_setfield(L, -2, fn.name);
  }
  lua_pop(L, 1);
}

}  // namespace luabind
