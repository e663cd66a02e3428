#pragma once
// The script host: owns the one Lua state, builds it in two phases (the costly work on thread-pool threads),
// opens the native libraries, calls the script entry points in their order, posts start-up progress, drives
// the frame events and forwards pause, focus and quit. `inited` tells every native caller whether the
// scripts may be called.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "client/scripting/host/script_readiness.h"
#include "engine/core/component.h"
#include "engine/tasks/task.h"
#include "luabind/function_handle.h"
#include "luabind/lua_state.h"

// `inited` comes from ScriptReadiness.
class LuaManager final : public engine::WenkBehaviour, public ScriptReadiness {
 public:
  // On first use makes the scene object "LuaMgr" with the component.
  static LuaManager& Instance();
  static bool HasInstance();
  static void ResetStatics();

  // Registers the script-visible classes into a new state (on a worker, under the state's lock). The
  // registry sits above the host, so the system's wiring installs it; empty registers nothing.
  using BindScripts = std::function<void(luabind::LuaState&)>;
  static inline BindScripts bindScripts;
  // Told when Clear has disposed of the state: holders of script-side work drop it (installed by the wiring).
  static inline std::function<void()> onCleared;

  const char* TypeName() const override { return "LuaManager"; }

  // The state, or null before phase 1 made it and after Clear.
  std::shared_ptr<luabind::LuaState> LuaState() const { return luaState; }

  // The native libraries every script state opens first: pb, struct, lpeg, then cjson and cjson.safe.
  static void OpenNativeLibraries(luabind::LuaState& state);

  void InitLuaState();
  void StartCodeLogic();
  void Clear();
  void CollectAll();
  void CollectLua();
  void CollectMap();
  void CollectStep(int stepSize);
  void OnApplicationPauseFunction(bool pause);
  void OnApplicaitionFocusFunction(bool focus);
  void ChangeAccountClearData();
  void OnSceneLoaded();
  // Raises the script error whose message is on top of the stack (popping it and the error handler).
  [[noreturn]] void ThrowException();

  bool initStart = false;
  bool initOpenLibs = false;
  bool initedLuaState = false;
  bool bindComplete() const { return bindComplete_0.load(std::memory_order_acquire); }
  // The thread the state was made on (a thread-pool worker), for diagnosis.
  std::thread::id stateThread() const { return stateThread_; }

 protected:
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnApplicationQuit() override;

 private:
  engine::Task Itor_InitLuaState();
  // Notified when the first phase has finished the state, so a waiting second phase starts in that frame.
  engine::TaskSignal luaStateReady_;
  engine::Task Itor_StartCodeLogic();
  void NewLuaState();
  void InitThreadLogic0(std::shared_ptr<luabind::LuaState> state, std::shared_ptr<engine::WenkBehaviour> taskHost);
  void OpenLibs();
  static void OpenCJson(luabind::LuaState& state);
  void OpenLuaSocket();
  void OpenZbsDebugger(const std::string& ip);
  static int LuaOpen_Socket_Core(lua_State* L);
  static int LuaOpen_Mime_Core(lua_State* L);
  void PreRequire();
  void GetStaticFunction();
  void InitNetWork();
  void CallMain();

  std::shared_ptr<luabind::LuaState> luaState;
  luabind::LuaFunction changeAccountClearData;
  luabind::LuaFunction onApplicationPause;
  luabind::LuaFunction onApplicationQuit;
  luabind::LuaFunction onApplicationFocus;
  luabind::LuaFunction onLevelLoadedFunction;
  // Written by the workers (release), read by the main thread (acquire).
  std::atomic<bool> bindComplete_0{false};
  std::atomic<bool> newLuaStateCompleted{false};
  std::thread::id stateThread_;
  bool socketOpened_ = false;
};
