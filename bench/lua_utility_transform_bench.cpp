// The scripts' transform helpers by id against the binding's own property of the transform handle, in one
// bound state: LuaUtilityFunction.SetLocalPosition / GetLocalPosition (id lookup, four numbers in, three
// out) and t.localPosition = v / reading t.localPosition (the handle's property, a vector table across).
// Each iteration runs 1,000,000 calls in one Lua loop; JIT on and off. Compare medians of interleaved
// repetitions: --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true.

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <luajit.h>

#include <memory>
#include <string>

#include "client/process_state.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/object_ids/object_id_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "luabind/lua_state.h"
#include "luabind/stack.h"

namespace {

constexpr int kCalls = 1'000'000;

struct Case {
  const char* name;
  const char* body;  // n is the number of calls
};
constexpr Case kCases[] = {
    {"set/helper_by_id", "local U = LuaUtilityFunction for i = 1, n do U.SetLocalPosition(1, i, 2, 3) end"},
    {"set/direct_property", "local v = {x = 1, y = 2, z = 3} for i = 1, n do t.localPosition = v end"},
    {"get/helper_by_id",
     "local U = LuaUtilityFunction local s = 0 for i = 1, n do local x, y, z = U.GetLocalPosition(1, 0, 0, 0) s = s + x end"},
    {"get/direct_property", "local s = 0 for i = 1, n do local p = t.localPosition s = s + p.x end"},
};

void RunLoop(benchmark::State& st, const char* body, bool jit) {
  hx::ResetProcessState();
  engine::World world;
  auto state = std::make_unique<luabind::LuaState>();
  state->FinishOnMainThread();
  state->Start();
  {
    auto lock = state->Lock();
    LuaBinder::Bind(*state);
  }
  lua_State* L = state->L();
  luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | (jit ? LUAJIT_MODE_ON : LUAJIT_MODE_OFF));
  auto fish = world.CreateObject("fish");
  ObjectIDManager::Isntance().SetObjectID(fish->transform(), 1);
  luabind::Stack<std::shared_ptr<engine::Transform>>::Push(L, fish->transform());
  lua_setglobal(L, "t");

  const std::string chunk = std::string("local n = ...\n") + body;
  if (luaL_loadstring(L, chunk.c_str()) != 0) {
    st.SkipWithError(lua_tostring(L, -1));
    return;
  }
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : st) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    lua_pushinteger(L, kCalls);
    if (lua_pcall(L, 1, 0, 0) != 0) {
      st.SkipWithError(lua_tostring(L, -1));
      break;
    }
    state->StepCollect();  // what the host does once per late frame
  }
  st.counters["time_per_call"] =
      benchmark::Counter(kCalls, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  luaL_unref(L, LUA_REGISTRYINDEX, fn);
  state->Dispose();
}

void RegisterCases() {
  for (bool jit : {true, false}) {
    for (const Case& c : kCases) {
      const std::string name = std::string(c.name) + (jit ? "/jit:on" : "/jit:off");
      benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) { RunLoop(st, c.body, jit); })
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterCases();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
