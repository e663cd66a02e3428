// The binding layer against hand-written C API functions doing the same work, with the JIT on and off,
// the cost of registering 100 classes x 20 members, and the frame event with 1,000 script subscribers
// against a plain LuaJIT loop calling the same 1,000 functions. time_per_call is the figure to compare:
// the ratio binding / plain_c_api of one case and JIT mode (per frame for frame_hook). new_object also
// has c_api_shared_object: plain_c_api's object lives in its userdata, the binding's is a shared engine
// object on the native heap, which that form makes and releases by hand.

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <luajit.h>

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "luabind/registrar.h"
#include "luabind/stack.h"

namespace {

struct Point : engine::Object {
  int32_t Get() const { return value; }
  static int32_t Sum(int32_t a, int32_t b, int32_t c) { return a + b + c; }
  static std::shared_ptr<Point> Make() { return std::make_shared<Point>(); }
  int32_t value = 1;
};

struct Plain {
  int32_t value = 1;
};

int PlainGet(lua_State* L) {
  auto* p = static_cast<Plain*>(luaL_checkudata(L, 1, "Plain"));
  lua_pushinteger(L, p->value);
  return 1;
}
int PlainSum(lua_State* L) {
  lua_pushinteger(L, luaL_checkinteger(L, 1) + luaL_checkinteger(L, 2) + luaL_checkinteger(L, 3));
  return 1;
}
int PlainIndex(lua_State* L) {
  auto* p = static_cast<Plain*>(luaL_checkudata(L, 1, "Plain"));
  const char* key = luaL_checkstring(L, 2);
  if (key[0] == 'v') {
    lua_pushinteger(L, p->value);
    return 1;
  }
  luaL_getmetatable(L, "Plain");
  lua_getfield(L, -1, "methods");
  lua_getfield(L, -1, key);
  return 1;
}
int PlainNew(lua_State* L) {
  new (lua_newuserdata(L, sizeof(Plain))) Plain();
  luaL_getmetatable(L, "Plain");
  lua_setmetatable(L, -2);
  return 1;
}

// The hand-written form of what the binding's new_object does beyond PlainNew: the script gets a shared
// native engine object, made on the native heap, and the userdata keeps it alive until the collector
// finalises the userdata. (It still keeps no identity: the same object pushed twice gets two userdata.)
using SharedPoint = std::shared_ptr<Point>;
int SharedPointGc(lua_State* L) {
  static_cast<SharedPoint*>(luaL_checkudata(L, 1, "SharedPoint"))->~SharedPoint();
  return 0;
}
int SharedPointNew(lua_State* L) {
  new (lua_newuserdata(L, sizeof(SharedPoint))) SharedPoint(Point::Make());
  luaL_getmetatable(L, "SharedPoint");
  lua_setmetatable(L, -2);
  return 1;
}

std::unique_ptr<luabind::LuaState> MakeState(bool jit) {
  auto state = std::make_unique<luabind::LuaState>();
  state->FinishOnMainThread();
  state->Start();
  luaJIT_setmode(state->L(), 0, LUAJIT_MODE_ENGINE | (jit ? LUAJIT_MODE_ON : LUAJIT_MODE_OFF));
  luabind::Registrar r(*state);
  r.BeginModule("");
  r.BeginClass<Point>("Point")
      .Function<&Point::Get>("Get")
      .Function<&Point::Sum>("Sum")
      .Function<&Point::Make>("Make")
      .Variable<&Point::value>("value")
      .EndClass();
  r.EndModule();
  lua_State* L = state->L();
  luaL_newmetatable(L, "Plain");
  lua_pushcfunction(L, PlainIndex);
  lua_setfield(L, -2, "__index");
  lua_newtable(L);
  lua_pushcfunction(L, PlainGet);
  lua_setfield(L, -2, "Get");
  lua_setfield(L, -2, "methods");
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushcfunction(L, PlainSum);
  lua_setfield(L, -2, "Sum");
  lua_setglobal(L, "Plain");
  lua_register(L, "PlainNew", PlainNew);
  luaL_newmetatable(L, "SharedPoint");
  lua_pushcfunction(L, SharedPointGc);
  lua_setfield(L, -2, "__gc");
  lua_pop(L, 1);
  lua_register(L, "SharedPointNew", SharedPointNew);
  luabind::Stack<std::shared_ptr<Point>>::Push(L, std::make_shared<Point>());
  lua_setglobal(L, "p");
  PlainNew(L);
  lua_setglobal(L, "q");
  return state;
}

// Each case runs the same loop through the binding layer and through the hand-written C API function.
// Both static functions are reached through a module table (Point.Sum, Plain.Sum), as a hand-written
// module registers them, so the comparison measures the call and not an extra field lookup.
struct Case {
  const char* name;
  const char* binding;
  const char* plain;
};
constexpr Case kCases[] = {
    {"member_call", "local s = 0 for i = 1, n do s = s + p:Get() end", "local s = 0 for i = 1, n do s = s + q:Get() end"},
    {"static_call_3_args", "local s = 0 for i = 1, n do s = s + Point.Sum(i, 2, 3) end",
     "local s = 0 for i = 1, n do s = s + Plain.Sum(i, 2, 3) end"},
    {"property_get", "local s = 0 for i = 1, n do s = s + p.value end", "local s = 0 for i = 1, n do s = s + q.value end"},
    {"new_object", "for i = 1, n do local o = Point.Make() end", "for i = 1, n do local o = PlainNew() end"},
};

void RunLoop(benchmark::State& st, const char* body, bool jit) {
  auto state = MakeState(jit);
  lua_State* L = state->L();
  const std::string chunk = std::string("local n = ...\n") + body;
  luaL_loadstring(L, chunk.c_str());
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  constexpr int kCalls = 1000;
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
}

void RegisterCases() {
  for (const Case& c : kCases) {
    for (bool jit : {false, true}) {
      const std::string suffix = jit ? "/jit:on" : "/jit:off";
      benchmark::RegisterBenchmark((std::string(c.name) + "/binding" + suffix).c_str(),
                                   [=](benchmark::State& st) { RunLoop(st, c.binding, jit); });
      benchmark::RegisterBenchmark((std::string(c.name) + "/plain_c_api" + suffix).c_str(),
                                   [=](benchmark::State& st) { RunLoop(st, c.plain, jit); });
    }
  }
  // new_object against the C API doing the native part of the work too (SharedPointNew above).
  for (bool jit : {false, true}) {
    benchmark::RegisterBenchmark(jit ? "new_object/c_api_shared_object/jit:on" : "new_object/c_api_shared_object/jit:off",
                                 [=](benchmark::State& st) {
                                   RunLoop(st, "for i = 1, n do local o = SharedPointNew() end", jit);
                                 });
  }
}

template <int N>
struct Dummy : engine::Object {
  int32_t f = 0;
  int32_t Get() const { return f; }
};

template <int N>
void RegisterOne(luabind::Registrar& r) {
  r.BeginClass<Dummy<N>>("C" + std::to_string(N));
  for (int m = 0; m < 10; ++m) r.Function<&Dummy<N>::Get>("F" + std::to_string(m));
  for (int m = 0; m < 10; ++m) r.template Variable<&Dummy<N>::f>("V" + std::to_string(m));
  r.EndClass();
}

template <int... N>
void RegisterAll(luabind::Registrar& r, std::integer_sequence<int, N...>) {
  (RegisterOne<N>(r), ...);
}

void BM_Register100x20(benchmark::State& st) {
  for (auto _ : st) {
    st.PauseTiming();
    auto state = std::make_unique<luabind::LuaState>();
    state->FinishOnMainThread();
    st.ResumeTiming();
    luabind::Registrar r(*state);
    r.BeginModule("Bench");
    RegisterAll(r, std::make_integer_sequence<int, 100>{});
    r.EndModule();
  }
}
BENCHMARK(BM_Register100x20)->Unit(benchmark::kMillisecond);

// One frame: the layer's frame event (RunUpdate and its status protocol) with 1,000 subscribers, and the
// same frame in a plain state: a traceback handler, a protected call of a function calling 1,000 others.
constexpr int kSubscribers = 1000;

void BM_FrameHook(benchmark::State& st, bool throughLayer) {
  luabind::LuaState state;
  state.FinishOnMainThread();
  state.Start();
  lua_State* L = state.L();
  state.DoString(throughLayer ? "counter = 0 for i = 1, 1000 do UpdateBeat:Add(function() counter = counter + 1 end) end"
                              : "counter = 0 local fs = {} for i = 1, 1000 do fs[i] = function() counter = counter + 1 end end "
                                "function PlainFrame(dt, udt) for i = 1, #fs do fs[i]() end end");
  lua_getglobal(L, "debug");
  lua_getfield(L, -1, "traceback");
  const int handler = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getglobal(L, "PlainFrame");
  const int plainFrame = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
  for (auto _ : st) {
    if (throughLayer) {
      state.Pop(state.RunUpdate(1.0f / 60, 1.0f / 60) == 0 ? 1 : 2);
    } else {
      lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
      lua_rawgeti(L, LUA_REGISTRYINDEX, plainFrame);
      lua_pushnumber(L, 1.0 / 60);
      lua_pushnumber(L, 1.0 / 60);
      lua_pop(L, lua_pcall(L, 2, 0, -4) == 0 ? 1 : 2);
    }
  }
  lua_getglobal(L, "counter");
  if (lua_tonumber(L, -1) != static_cast<double>(st.iterations()) * kSubscribers) st.SkipWithError("a subscriber missed");
  lua_pop(L, 1);
  st.counters["time_per_call"] =
      benchmark::Counter(static_cast<double>(st.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_FrameHook, binding, true);
BENCHMARK_CAPTURE(BM_FrameHook, plain_luajit, false);

}  // namespace

int main(int argc, char** argv) {
  RegisterCases();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
