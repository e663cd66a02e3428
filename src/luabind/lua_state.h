#pragma once
// One Lua VM and everything the binding layer keeps for it.
//
// Life: construct (any thread) -> FinishOnMainThread (libraries, search paths, loader hook) -> Start (the
// layer's base script) -> register bindings (a worker may do it while holding Lock()) -> run -> Dispose.
// After Dispose every function and table handle of the state is dead and calling one does nothing.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "luabind/class_registry.h"
#include "luabind/function_handle.h"
#include "luabind/object_translator.h"
#include "luabind/state_link.h"

struct lua_State;

namespace luabind {

class ScriptRoutines;

// Resets the layer's process-wide state (the state generation counter) for tests.
void ResetStatics();

// text as a Lua string literal (quotes, backslashes and control characters escaped), for chunks that
// carry a value.
std::string QuotedLuaString(std::string_view text);

class LuaState {
 public:
  // The host's script source: module name ("NetWork/Protocol") -> its bytes. Absent means not found.
  using Loader = std::function<std::optional<std::vector<uint8_t>>(const std::string& moduleName)>;

  LuaState();
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  // The binding state of a VM (any of its coroutines), or null. Cheap: no table lookup, so every
  // wrapper may ask.
  static LuaState* From(lua_State* L);

  lua_State* L() const { return L_; }
  bool disposed() const { return L_ == nullptr; }
  uint64_t generation() const { return generation_; }

  // Main thread: base libraries, package.path and cpath emptied, the loader hook after the preload
  // searcher, dofile and loadfile through the hook. Bound functions' object results release dropped
  // objects on this thread only (see ObjectTranslator).
  void FinishOnMainThread();
  // Runs the layer's own base script (vectors, colours, events, typeof, ...).
  void Start();
  void Dispose();

  // Held by a worker while it registers bindings.
  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mutex_); }

  void SetLoader(Loader loader) { loader_ = std::move(loader); }
  // The hook's read, also for dofile and loadfile; throws when the module is not found.
  std::vector<uint8_t> ReadModule(const std::string& name) const;

  // The layer's log: while it is off, lookups of missing functions and tables write nothing.
  void SetLogEnabled(bool on) { logEnabled_ = on; }
  bool logEnabled() const { return logEnabled_; }
  void SetCollectLogEnabled(bool on) { collectLogEnabled_ = on; }
  // A warning of the layer itself (always written).
  void LogWarning(const std::string& text) const;

  // Script operations; each throws LuaError with the script's message on failure and keeps the stack.
  void DoString(std::string_view chunk, const std::string& chunkName = "chunk");
  void Require(const std::string& name);
  // Calls opener in the state; with a name the result is stored in package.loaded under it.
  void OpenLibrary(int (*opener)(lua_State*), const std::string& name = {});
  void AddPreload(const std::string& name, int (*opener)(lua_State*));
  void AddSearchPath(const std::string& folder);
  // package.loaded[name]: pushes it / stores the value on top of the stack (popping it).
  void PushLoaded(const std::string& name);
  void SetLoaded(const std::string& name);

  // Dotted global lookup ("HxGameLua.UpdateHintCode"); a miss gives an empty handle and logs when asked.
  LuaFunction GetFunction(const std::string& dottedName, bool logMiss = true);
  LuaTable GetTable(const std::string& dottedName, bool logMiss = true);
  LuaTable NewTable();

  // Stack protocol of the frame events: each pushes the error handler and runs its event; status 0
  // leaves the handler on the stack (pop 1), non-zero leaves the handler and the message (pop 2).
  int RunUpdate(float deltaTime, float unscaledDeltaTime);
  int RunLateUpdate();
  int RunFixedUpdate(float fixedDeltaTime);
  void Pop(int count);
  int Top() const;
  void SetTop(int top);
  std::string ToString(int idx) const;
  // True when the stack is empty; warns through the engine log otherwise.
  bool CheckTop();

  // Releases the handles dropped since the last call (main thread).
  void ReleaseQueued();
  // Releases the native objects the scripts no longer reference: those whose userdata the collector freed
  // since the last call (its own incremental steps free them a few at a time, so the work spreads over the
  // frames) and that no bound function's object result released since. Releasing at once what was found
  // keeps few dropped objects alive, which keeps the translator's table small and its memory in cache.
  void StepCollect();
  // A full collection; every object whose userdata went is then pending for StepCollect.
  void CollectAll();
  void CollectStep(int stepSize);

  // The script routines' record, once StartScriptRoutines installed them (null before).
  ScriptRoutines* Routines() const { return routines_.get(); }
  void SetRoutines(std::shared_ptr<ScriptRoutines> routines) { routines_ = std::move(routines); }

  ObjectTranslator& Translator() { return *translator_; }
  ClassRegistry& Classes() { return classes_; }
  const std::shared_ptr<StateLink>& link() const { return link_; }

  // The last failure a bound function turned into a script error (null before the first).
  std::exception_ptr lastNativeError() const { return lastNativeError_; }
  void RecordNativeError(std::exception_ptr error) { lastNativeError_ = std::move(error); }
  // The script traceback the error handler took for the latest failed protected call or event.
  const std::string& lastTraceback() const { return lastTraceback_; }
  void SetLastTraceback(std::string traceback) { lastTraceback_ = std::move(traceback); }

  // Pushes the traceback handler used for every protected call.
  void PushErrorHandler();
  // Runs a protected call of the function below nargs arguments with the traceback handler.
  // Throws LuaError on failure; leaves nresults on the stack on success.
  void ProtectedCall(int nargs, int nresults);

 private:
  void CacheHandles();
  void LearnBoxBlock();
  int RunEvent(int ref, int nargs);

  // The VM's allocator with this state riding on its user data: how From finds the state, and how the
  // translator hears of freed object userdata (blocks of boxBlockSize bytes).
  struct AllocatorHook {
    void* (*alloc)(void*, void*, size_t, size_t);
    void* data;
    LuaState* state;
    size_t boxBlockSize = 0;
    bool recordBlock = false;  // keep each new block the VM allocates in lastBlock
    void* lastBlock = nullptr;
    size_t lastBlockSize = 0;
  };
  static void* HookedAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize);

  lua_State* L_ = nullptr;
  AllocatorHook hook_{};
  uint64_t generation_;
  std::shared_ptr<StateLink> link_;
  std::unique_ptr<ObjectTranslator> translator_;
  ClassRegistry classes_;
  std::shared_ptr<ScriptRoutines> routines_;
  Loader loader_;
  std::recursive_mutex mutex_;
  bool logEnabled_ = false;
  bool collectLogEnabled_ = false;
  std::exception_ptr lastNativeError_;
  std::string lastTraceback_;
  int tracebackRef_ = -2;
  int updateRef_ = -2;
  int lateUpdateRef_ = -2;
  int fixedUpdateRef_ = -2;
};

}  // namespace luabind
