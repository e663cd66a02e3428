// The registry's cost: LuaBinder::Bind on a fresh started state (the baseline is the same state started
// without Bind), and a lazily bound type's first push (the opener builds its class table) against a push of
// a second object of the same type. Counters: the state's memory after each, in KiB.

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>
#include <memory>

#include "client/process_state.h"
#include "client/scripting/binder/lua_binder.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "luabind/lua_state.h"
#include "luabind/stack.h"

namespace {

std::unique_ptr<luabind::LuaState> StartedState() {
  auto state = std::make_unique<luabind::LuaState>();
  state->FinishOnMainThread();
  state->Start();
  return state;
}

double MemoryKiB(luabind::LuaState& state) { return lua_gc(state.L(), LUA_GCCOUNT, 0) + lua_gc(state.L(), LUA_GCCOUNTB, 0) / 1024.0; }

void BM_StartedStateOnly(benchmark::State& st) {
  double kib = 0;
  for (auto _ : st) {
    auto state = StartedState();
    kib = MemoryKiB(*state);
    st.PauseTiming();
    state->Dispose();
    st.ResumeTiming();
  }
  st.counters["state_KiB"] = kib;
}
BENCHMARK(BM_StartedStateOnly)->Unit(benchmark::kMillisecond);

void BM_StartedStateAndBind(benchmark::State& st) {
  double kib = 0;
  for (auto _ : st) {
    auto state = StartedState();
    {
      auto lock = state->Lock();
      LuaBinder::Bind(*state);
    }
    kib = MemoryKiB(*state);
    st.PauseTiming();
    state->Dispose();
    st.ResumeTiming();
  }
  st.counters["state_KiB"] = kib;
}
BENCHMARK(BM_StartedStateAndBind)->Unit(benchmark::kMillisecond);

// One push of a line renderer: the first into a bound state runs the opener of the type (and of its
// lazily bound renderer base); the second finds the class table. Only the push is timed (manual time):
// making and binding the state around it is not.
template <bool First>
void BM_LazyTypePush(benchmark::State& st) {
  hx::ResetProcessState();
  engine::World world;
  double kib = 0;
  for (auto _ : st) {
    auto state = StartedState();
    {
      auto lock = state->Lock();
      LuaBinder::Bind(*state);
    }
    auto owner = world.CreateObject("line");
    auto first = owner->AddComponent<engine::LineRenderer>();
    auto second = owner->AddComponent<engine::LineRenderer>();
    if (!First) {
      luabind::Stack<std::shared_ptr<engine::LineRenderer>>::Push(state->L(), first);
      lua_pop(state->L(), 1);
    }
    const auto start = std::chrono::steady_clock::now();
    luabind::Stack<std::shared_ptr<engine::LineRenderer>>::Push(state->L(), First ? first : second);
    const auto end = std::chrono::steady_clock::now();
    st.SetIterationTime(std::chrono::duration<double>(end - start).count());
    lua_pop(state->L(), 1);
    kib = MemoryKiB(*state);
    state->Dispose();
    world.DestroyImmediate(owner);
  }
  st.counters["state_KiB"] = kib;
}
BENCHMARK_TEMPLATE(BM_LazyTypePush, true)->Name("BM_LazyTypePush/first")->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LazyTypePush, false)->Name("BM_LazyTypePush/second")->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
