/*
 * Owns the Lua state that runs the game's scripts and brings it up in two coroutines. The first
 * creates the state on a pool thread and finishes it on the main thread; the second waits for
 * that, has a pool thread bind the native types, then opens the libraries and runs the scripts'
 * entry functions. The workers report through atomic flags that the main thread polls once a
 * frame. Once inited is set, the frame callbacks drive the scripts, until Clear disposes of the
 * state.
 */
#include "client/scripting/host/lua_manager.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "client/scripting/components/lua_function_cache.h"
#include "client/scripting/host/lua_script_exception.h"
#include "client/scripting/host/script_loader.h"
#include "client/scripting/sdk/lua_sdk_util_handler.h"
#include "client/scripting/sink/lua_client_network.h"
#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/versions/commons.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/text/bounded_json.h"
#include "engine/threads/thread_pool.h"
#include "luabind/modules/native_libraries.h"
#include "luabind/stack.h"
#include "luabind/script_routines.h"

using TemplatePlugins::Log::LogManager;

namespace {

std::shared_ptr<LuaManager> g_luaManager;

void PostProgress(uint32_t percent) { InitGameProgressManager::Instance().AddProgress(E_INITGAME_ACTION::INITLUA, percent); }

void LogError(const std::exception& e) {
  LogManager::GetInstance().error(hx::TextWithTrace(e), std::span<const hx::FormatArg>{});
}

}  // namespace

LuaManager& LuaManager::Instance() {
  // Alive is asked instead of a null test, because the pointer can outlast its destroyed object; a
  // new manager is then made.
  if (!engine::Alive(g_luaManager)) g_luaManager = engine::World::Current().CreateObject("LuaMgr")->AddComponent<LuaManager>();
  return *g_luaManager;
}

bool LuaManager::HasInstance() { return engine::Alive(g_luaManager); }

void LuaManager::ResetStatics() {
  // Tests the pointer and not Alive, so the state of a destroyed manager is disposed of too.
  if (g_luaManager && g_luaManager->luaState) g_luaManager->luaState->Dispose();
  g_luaManager.reset();
  LuaFunctionCache::ClearAll();
  inited = false;
  bindScripts = nullptr;
  onCleared = nullptr;
  ScriptLoader::ResetStatics();
}

void LuaManager::InitLuaState() {
  // initStart covers the time before inited is set, so a second call during the start does not
  // begin another coroutine.
  if (inited || initStart) return;
  initStart = true;
  PostProgress(0);
  Commons::StartCoroutine(Itor_InitLuaState());
}

void LuaManager::StartCodeLogic() {
  // This may come before the first phase is done, as the coroutine waits for the state itself.
  if (inited || initOpenLibs) return;
  initOpenLibs = true;
  Commons::StartCoroutine(Itor_StartCodeLogic());
}

engine::Task LuaManager::Itor_InitLuaState() {
  // Relaxed order is enough here, since the worker that sets this flag is queued only later.
  newLuaStateCompleted.store(false, std::memory_order_relaxed);
  bindComplete_0.store(false, std::memory_order_relaxed);
  co_await engine::NextFrame{};

  PostProgress(25);
  ScriptLoader::ScriptFolder();  // fixes the script folder before any script is read
  // The captured self keeps the manager's memory valid until the worker is done, even if the
  // object is destroyed meanwhile.
  engine::World::Current().threadPool().QueueUserWorkItem([this, self = SharedAs<LuaManager>()] { NewLuaState(); });
  while (!newLuaStateCompleted.load(std::memory_order_acquire)) co_await engine::NextFrame{};
  luaState->SetLoader([](const std::string& name) -> std::optional<std::vector<uint8_t>> { return ScriptLoader::Read(name); });
  luaState->SetLogEnabled(BaseConfig::debugOutPut);
  luaState->FinishOnMainThread();
  PostProgress(55);
  co_await engine::NextFrame{};

  luaState->SetCollectLogEnabled(false);
  // Set before the notification, because a woken waiter tests it again.
  initedLuaState = true;
  // A second phase that waits for the state starts in this frame.
  luaStateReady_.NotifyAll();
}

void LuaManager::NewLuaState() {
  // The state is stored before the flag is published; the main thread reads it only after seeing the flag.
  luaState = std::make_shared<luabind::LuaState>();
  stateThread_ = std::this_thread::get_id();
  newLuaStateCompleted.store(true, std::memory_order_release);
}

engine::Task LuaManager::Itor_StartCodeLogic() {
  // When the first phase is already done, the loop is skipped and the start goes on without losing
  // a frame.
  auto stateReady = [this] { return initedLuaState; };
  while (!stateReady()) co_await luaStateReady_.Until(stateReady);
  luaState->Start();
  // Read here, on the main thread: the worker must never make the task host itself.
  auto taskHost = Commons::CoroutineBehaviour();
  // The worker gets its own shared pointers to the state and the task host, so it does not read
  // them from the manager.
  engine::World::Current().threadPool().QueueUserWorkItem(
      [this, self = SharedAs<LuaManager>(), state = luaState, taskHost] { InitThreadLogic0(state, taskHost); });

  while (!bindComplete_0.load(std::memory_order_acquire)) co_await engine::NextFrame{};
  // Comes after the worker's flag, so the bindings are complete before the first script is loaded.
  OpenLibs();
  PostProgress(75);
  co_await engine::NextFrame{};

  PreRequire();
  PostProgress(85);
  co_await engine::NextFrame{};

  GetStaticFunction();
  InitNetWork();
  luaState->SetTop(0);
  PostProgress(90);
  co_await engine::NextFrame{};

  // An error in Main is logged and goes no further: the progress still reaches 100 and the frame
  // updates still begin.
  try {
    CallMain();
  } catch (const std::exception& e) {
    LogError(e);
  }
  // Empties the Lua stack even when Main failed halfway, so nothing it left stays for the frame
  // updates.
  luaState->SetTop(0);
  PostProgress(100);
  luaState->CheckTop();
  // Set last, as Update, LateUpdate and FixedUpdate do nothing until it is true and so never run
  // scripts in a half-started state.
  inited = true;
}

void LuaManager::InitThreadLogic0(std::shared_ptr<luabind::LuaState> state, std::shared_ptr<engine::WenkBehaviour> taskHost) {
  try {
    {
      // The scope ends before the flag is set, so the main thread does not go on while this lock
      // is held.
      auto lock = state->Lock();
      if (bindScripts) bindScripts(*state);
      luabind::StartScriptRoutines(*state, std::move(taskHost));
    }
    // Posted before the flag: once the main thread sees the flag it posts 75, which 70 must never overwrite.
    PostProgress(70);
    bindComplete_0.store(true, std::memory_order_release);
  } catch (const std::exception& e) {
    // Phase 2 keeps waiting; the progress stays at 55.
    LogError(e);
  }
}

void LuaManager::OpenNativeLibraries(luabind::LuaState& state) {
  state.OpenLibrary(luaopen_pb, "pb");
  state.OpenLibrary(luaopen_struct, "struct");
  state.OpenLibrary(luaopen_lpeg, "lpeg");
  OpenCJson(state);
}

void LuaManager::OpenLibs() {
  OpenNativeLibraries(*luaState);
  // The native libraries are open by now, so Main can require them while it loads.
  luaState->Require("Main");
  if (ScriptLoader::openLuaSocket) OpenLuaSocket();
  if (ScriptLoader::openZbsDebugger) OpenZbsDebugger("localhost");
}

int LuaManager::LuaOpen_Socket_Core(lua_State* L) { return luaopen_socket_core(L); }
int LuaManager::LuaOpen_Mime_Core(lua_State* L) { return luaopen_mime_core(L); }

void LuaManager::OpenLuaSocket() {
  socketOpened_ = true;
  luaState->AddPreload("socket.core", &LuaOpen_Socket_Core);
  luaState->AddPreload("mime.core", &LuaOpen_Mime_Core);
}

void LuaManager::OpenZbsDebugger(const std::string& ip) {
  const std::string folder = ScriptLoader::DebugFolder();
  // With an error code the check returns false instead of throwing, so an unreadable folder counts
  // as missing and gives just a warning.
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    luaState->LogWarning("Lua debugger folder not found: " + folder);
    return;
  }
  // The debugger needs the socket modules; the flag keeps them from being added twice when
  // OpenLibs has already done so.
  if (!socketOpened_) OpenLuaSocket();
  if (!folder.empty()) luaState->AddSearchPath(folder);
  // The address travels as a quoted Lua string, so no text of it can become code.
  luaState->DoString("DebugServerIp = " + luabind::QuotedLuaString(ip), "DebugServerIp");
}

void LuaManager::OpenCJson(luabind::LuaState& state) {
  state.OpenLibrary(luaopen_cjson, "cjson");
  state.OpenLibrary(luaopen_cjson_safe, "cjson.safe");
  // Texts the scripts decode come from outside (web pages, servers): nested no deeper than the JSON the
  // system itself reads.
  const std::string depth = std::to_string(engine::kMaxJsonDepth);
  // The limit is set on both modules, since cjson.safe keeps its own settings.
  state.DoString("require('cjson').decode_max_depth(" + depth + ") require('cjson.safe').decode_max_depth(" + depth + ")",
                 "cjson limits");
}

void LuaManager::PreRequire() {
  auto preRequire = luaState->GetFunction("PreRequire");
  preRequire.Call();
}

// Needs the scripts loaded, as they define these globals. The application events then call the
// kept handles without a new lookup.
void LuaManager::GetStaticFunction() {
  changeAccountClearData = luaState->GetFunction("ChangeAccountClearData");
  onApplicationPause = luaState->GetFunction("OnApplicationPause");
  onApplicationQuit = luaState->GetFunction("OnApplicationQuit");
  onLevelLoadedFunction = luaState->GetFunction("OnLevelWasLoaded");
  onApplicationFocus = luaState->GetFunction("OnApplicationFocus");
}

void LuaManager::InitNetWork() {
  luaState->Require("NetWork/Protocol");
  luaState->Require("NetWork/LuaNetWork");
  // Stored before Init is called, so the receive function is in place for whatever Init sets
  // going.
  LuaClientNetWork::luaRecvMessageFunction = luaState->GetFunction("LuaNetWork.Recv");
  auto init = luaState->GetFunction("LuaNetWork.Init");
  init.Call();
}

void LuaManager::CallMain() {
  auto main = luaState->GetFunction("Main");
  // The exception reaches the catch in Itor_StartCodeLogic, and the SDK handler below is then not
  // initialised.
  if (!main) throw std::runtime_error("the script global \"Main\" does not exist");
  main.Call();
  main = {};
  LuaSDKUtilHandler::Instance().Init(*luaState);
}

void LuaManager::Clear() {
  // During a start inited is still false, so the state is not taken away from the running
  // coroutines.
  if (!inited || !luaState) return;
  luaState->CheckTop();
  luaState->Dispose();
  luaState.reset();
  inited = false;
  initStart = false;
  LuaClientNetWork::luaRecvMessageFunction = {};
  // The script components' shared function caches hold handles of the state just disposed of.
  LuaFunctionCache::ClearAll();
  // Runs last, so a callback that asks the manager finds inited false and no state.
  if (onCleared) onCleared();
}

void LuaManager::CollectAll() {
  CollectLua();
  CollectMap();
}

void LuaManager::CollectLua() {
  if (inited) luaState->CollectAll();
}

void LuaManager::CollectMap() {
  if (inited) luaState->ReleaseQueued();
}

void LuaManager::CollectStep(int stepSize) {
  if (inited) luaState->CollectStep(stepSize);
}

void LuaManager::OnApplicationPauseFunction(bool pause) {
  onApplicationPause.Call(pause, static_cast<float>(engine::World::Current().realtimeSinceStartup()));
}

void LuaManager::OnApplicaitionFocusFunction(bool focus) { onApplicationFocus.Call(focus); }

void LuaManager::ChangeAccountClearData() { changeAccountClearData.Call(); }

void LuaManager::OnSceneLoaded() { onLevelLoadedFunction.Call(); }

// Expects the error message on top of the Lua stack with one more value below it. The text is
// copied out before both are popped.
void LuaManager::ThrowException() {
  const std::string message = luaState->ToString(-1);
  luaState->Pop(2);
  throw LuaScriptException(message, luaState->lastTraceback(), luaState->lastNativeError());
}

void LuaManager::Update() {
  if (!inited) return;
  const auto& time = engine::World::Current().time();
  // ThrowException does not return, so the single Pop below belongs to a successful update only.
  // After a failure the release of queued references is skipped for this frame as well.
  if (luaState->RunUpdate(time.deltaTime, time.unscaledDeltaTime) != 0) ThrowException();
  luaState->Pop(1);
  luaState->ReleaseQueued();
}

void LuaManager::LateUpdate() {
  if (!inited) return;
  if (luaState->RunLateUpdate() != 0) ThrowException();
  // Collects once a frame, after the scripts' late update, and not in a frame where that update
  // failed.
  luaState->StepCollect();
  luaState->Pop(1);
}

void LuaManager::FixedUpdate() {
  if (!inited) return;
  // Passes the fixed step, not the frame time, and unlike the other two updates releases and
  // collects nothing.
  if (luaState->RunFixedUpdate(engine::World::Current().time().fixedDeltaTime) != 0) ThrowException();
  luaState->Pop(1);
}

void LuaManager::OnApplicationQuit() { onApplicationQuit.Call(); }
