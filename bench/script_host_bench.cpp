// The script host's two costs that scale with the game:
//
// 1. The frame hook with 1,000 script subscribers to the frame event (UpdateBeat:Add), run through
//    LuaState::RunUpdate with its status protocol, against a plain LuaJIT state running the equivalent
//    loop (a protected call of a global that calls 1,000 functions). Compare time_per_frame of
//    BM_FrameHook_Host with BM_FrameHook_PlainLuaJIT: the ratio is the hook's overhead.
// 2. Phase 1 + phase 2 of the host up to `inited` with 500 registered classes: the state made on a
//    thread-pool worker, the main-thread finish and start, the bindings (LuaBinder::Bind plus 500
//    synthetic classes through the DSL, see script_host_synthetic.h) and the routine support on a worker under the state's lock,
//    then the libraries, "Main", PreRequire and main on the main thread. The host spreads these steps
//    over frames; the frame waits are left out, so the figure is the work itself.

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "client/scripting/binder/lua_binder.h"
#include "client/core/versions/commons.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/threads/thread_pool.h"
#include "luabind/lua_state.h"
#include "luabind/modules/native_libraries.h"
#include "luabind/registrar.h"
#include "luabind/script_routines.h"
#include "script_host_synthetic.h"

namespace {

constexpr int kSubscribers = 1000;
static_assert(script_host_bench::kSyntheticClasses == HX_SYNTHETIC_CLASSES, "the generator makes them all");

constexpr const char* kSubscribe = R"(
  counter = 0
  for i = 1, 1000 do UpdateBeat:Add(function() counter = counter + 1 end) end
)";

void BM_FrameHook_Host(benchmark::State& bench) {
  luabind::LuaState state;
  state.FinishOnMainThread();
  state.Start();
  state.DoString(kSubscribe);
  for (auto _ : bench) {
    const int status = state.RunUpdate(1.0f / 60, 1.0f / 60);
    state.Pop(status == 0 ? 1 : 2);
  }
  lua_getglobal(state.L(), "counter");
  if (lua_tonumber(state.L(), -1) != static_cast<double>(bench.iterations()) * kSubscribers) {
    bench.SkipWithError("subscribers did not all run");
  }
  lua_pop(state.L(), 1);
  bench.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(bench.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.Dispose();
}
BENCHMARK(BM_FrameHook_Host);

// The same frame in plain LuaJIT: a traceback handler, a protected call of the frame function with the
// two deltas, and 1,000 subscriber functions called in order.
constexpr const char* kPlainLoop = R"(
  counter = 0
  local subscribers = {}
  for i = 1, 1000 do subscribers[i] = function() counter = counter + 1 end end
  local elapsed = 0
  function Update(deltaTime, unscaledDeltaTime)
    elapsed = elapsed + deltaTime
    for i = 1, #subscribers do subscribers[i]() end
  end
)";

void RunPlainFrames(benchmark::State& bench, const char* chunk) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (luaL_dostring(L, chunk) != 0) {
    bench.SkipWithError(lua_tostring(L, -1));
    lua_close(L);
    return;
  }
  lua_getglobal(L, "debug");
  lua_getfield(L, -1, "traceback");
  const int handlerRef = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
  lua_getglobal(L, "Update");
  const int updateRef = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : bench) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, handlerRef);
    lua_rawgeti(L, LUA_REGISTRYINDEX, updateRef);
    lua_pushnumber(L, 1.0 / 60);
    lua_pushnumber(L, 1.0 / 60);
    const int status = lua_pcall(L, 2, 0, -4);
    lua_pop(L, status == 0 ? 1 : 2);
  }
  lua_getglobal(L, "counter");
  if (lua_tonumber(L, -1) != static_cast<double>(bench.iterations()) * kSubscribers) {
    bench.SkipWithError("subscribers did not all run");
  }
  bench.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(bench.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  lua_close(L);
}

void BM_FrameHook_PlainLuaJIT(benchmark::State& bench) { RunPlainFrames(bench, kPlainLoop); }
BENCHMARK(BM_FrameHook_PlainLuaJIT);

// "Main" as a game's entry script would be at its smallest: the functions the host looks up.
const std::string kMain = R"(
  function PreRequire() preRequired = true end
  function Main() started = Synthetic499.Index end
  function OnApplicationPause(paused) end
  function OnApplicationQuit() end
)";

template <typename Work>
void OnWorker(engine::World& world, Work work) {
  std::atomic<bool> done{false};
  world.threadPool().QueueUserWorkItem([&] {
    work();
    done.store(true, std::memory_order_release);
  });
  while (!done.load(std::memory_order_acquire)) std::this_thread::yield();
}

void BM_HostPhasesToInited(benchmark::State& bench) {
  engine::World world;
  auto taskHost = Commons::CoroutineBehaviour();
  for (auto _ : bench) {
    // Phase 1: the state made on a worker, finished on the main thread.
    std::shared_ptr<luabind::LuaState> state;
    OnWorker(world, [&] { state = std::make_shared<luabind::LuaState>(); });
    state->SetLoader([](const std::string& name) -> std::optional<std::vector<uint8_t>> {
      if (name != "Main") return std::nullopt;
      return std::vector<uint8_t>(kMain.begin(), kMain.end());
    });
    state->FinishOnMainThread();
    // Phase 2: start, bind on a worker under the lock, then the libraries and the entry script.
    state->Start();
    OnWorker(world, [&] {
      auto lock = state->Lock();
      LuaBinder::Bind(*state);
      luabind::Registrar r(*state);
      r.BeginModule("");
      script_host_bench::RegisterAllSynthetic(r);
      r.EndModule();
      luabind::StartScriptRoutines(*state, taskHost);
    });
    state->OpenLibrary(luaopen_pb, "pb");
    state->OpenLibrary(luaopen_struct, "struct");
    state->OpenLibrary(luaopen_lpeg, "lpeg");
    state->OpenLibrary(luaopen_cjson, "cjson");
    state->OpenLibrary(luaopen_cjson_safe, "cjson.safe");
    state->Require("Main");
    state->GetFunction("PreRequire").Call();
    state->GetFunction("Main").Call();
    benchmark::DoNotOptimize(state->Top());
    bench.PauseTiming();
    state->Dispose();
    state.reset();
    bench.ResumeTiming();
  }
  Commons::ResetStatics();
}
BENCHMARK(BM_HostPhasesToInited)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
