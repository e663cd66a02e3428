#pragma once
// Script routines: Lua coroutines stepped by the engine's frame-stepped tasks on one task host.
//
// Script API, installed in the `coroutine` table by StartScriptRoutines:
//   coroutine.start(f, ...)          runs f(...) as a routine up to its first wait and returns the routine
//                                    (a Lua thread); nil when the host cannot run tasks (inactive or gone)
//   coroutine.wait(seconds)          resumes once that many seconds of scaled game time have passed
//   coroutine.waitrealtime(seconds)  the same in real (unscaled) time
//   coroutine.step([frames])         resumes that many frames later (1 when omitted)
//   coroutine.waitforendofframe()    resumes at the end of this frame, after LateUpdate
//   coroutine.waitforoperation(op)   resumes once a native asynchronous operation (a registered class
//                                    deriving from engine::AsyncOperation: web request, bundle load) is done
//   coroutine.stop(routine)          ends a routine; it never resumes
//   coroutine.isroutine([thread])    whether the thread (default: the running one) is a live routine
// The waits raise an error outside a routine (also inside a plain coroutine that a routine runs). A bare
// coroutine.yield() inside a routine waits one frame. An error inside a routine is logged with its traceback
// and ends that routine alone. Routines stop with their host (deactivated or destroyed) and when the state
// is disposed.

#include <memory>
#include <unordered_map>

#include "engine/core/component.h"

struct lua_State;

namespace engine {
class Coroutine;
}

namespace luabind {

class LuaState;

class ScriptRoutines : public std::enable_shared_from_this<ScriptRoutines> {
 public:
  explicit ScriptRoutines(std::weak_ptr<engine::WenkBehaviour> host) : host_(std::move(host)) {}
  void SetHost(std::weak_ptr<engine::WenkBehaviour> host) { host_ = std::move(host); }

  // coroutine.start's work: the function and its arguments are on L's stack; pushes the routine or nil.
  void Start(LuaState& state, lua_State* L);
  bool IsRoutine(lua_State* thread) const { return running_.contains(thread); }
  void Stop(lua_State* thread);
  void StopAll();
  size_t Count() const { return running_.size(); }

  // Called by a routine's task when it ends, however it ends.
  void Forget(lua_State* thread) { running_.erase(thread); }

 private:
  std::weak_ptr<engine::WenkBehaviour> host_;
  std::unordered_map<lua_State*, std::weak_ptr<engine::Coroutine>> running_;
};

// Installs the routine API in the state (after Start), hosted on `host`. Calling it again hosts the
// routines started from then on on the new host; running ones stay where they are.
void StartScriptRoutines(LuaState& state, std::shared_ptr<engine::WenkBehaviour> host);

}  // namespace luabind
