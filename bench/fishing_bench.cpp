// The fishing helper's hit test called from a script: 100,000 bullets, each against one of 100 fish turned
// and placed apart, against the same test written in plain Lua over the same numbers, in the same state:
//   native          CS.LogicHelper.BulletHitFish(x, y, z, fishId, length, width, area, ratio), as the
//                   scripts call it (with the JIT on, the FFI entry)
//   native_c_api    the registered C function behind it, which the entry hands anything unusual (with the
//                   JIT off, the entry itself)
//   plain_lua       the rectangle test in Lua, the fish's position and axes read from a Lua table
//   plain_lua_fish  the same, reading them from the fish's CS.Fish component, where the scripts keep them
// with the JIT on (as the game runs) and off. time_per_call is the figure to compare. Every loop counts its
// hits; the counts agree, so the loops do the same work.

#include <benchmark/benchmark.h>
#include <lua.hpp>
#include <luajit.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "client/process_state.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/fishing/fish.h"
#include "client/scripting/object_ids/object_id_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "luabind/lua_state.h"
#include "luabind/stack.h"

namespace {

constexpr int kBullets = 100000;
constexpr int kFish = 100;

constexpr const char* kPlainLua = R"(
  local function Multiply(p1x, p1y, p2x, p2y, p0x, p0y)
    return (p1x - p0x) * (p2y - p0y) - (p2x - p0x) * (p1y - p0y)
  end
  function HitLua(bx, by, bz, px, py, ux, uy, rx, ry, length, width, area, ratio)
    local s = ratio / 500
    local w, l = s * width, s * length
    if area > 0 then w, l = w + area, l + area end
    local q1x, q1y = px + ux * (w / 2) - rx * (l / 2), py + uy * (w / 2) - ry * (l / 2)
    local q2x, q2y = q1x + rx * l, q1y + ry * l
    local q3x, q3y = q2x - ux * w, q2y - uy * w
    local q4x, q4y = q3x - rx * l, q3y - ry * l
    if Multiply(bx, by, q1x, q1y, q2x, q2y) * Multiply(bx, by, q4x, q4y, q3x, q3y) <= 0 and
       Multiply(bx, by, q4x, q4y, q1x, q1y) * Multiply(bx, by, q3x, q3y, q2x, q2y) <= 0 then
      return 1
    end
    return 0
  end
  CheckedHit = CS.LogicHelper.BulletHitFish
  for i = 1, 10 do
    local name, value = debug.getupvalue(CS.LogicHelper.BulletHitFish, i)
    if name == "checked" then CheckedHit = value end
  end
)";

struct Case {
  const char* name;
  const char* loop;
};
constexpr Case kCases[] = {
    {"native",
     "local hit, xs, ys, ids = CS.LogicHelper.BulletHitFish, xs, ys, ids local h = 0 "
     "for i = 1, #xs do h = h + hit(xs[i], ys[i], 0, ids[i], 0.3, 0.12, 0, 500) end return h"},
    {"native_c_api",
     "local hit, xs, ys, ids = CheckedHit, xs, ys, ids local h = 0 "
     "for i = 1, #xs do h = h + hit(xs[i], ys[i], 0, ids[i], 0.3, 0.12, 0, 500) end return h"},
    {"plain_lua",
     "local hit, xs, ys, ids, numbers = HitLua, xs, ys, ids, fishNumbers local h = 0 "
     "for i = 1, #xs do local f = numbers[ids[i]] "
     "h = h + hit(xs[i], ys[i], 0, f.px, f.py, f.ux, f.uy, f.rx, f.ry, 0.3, 0.12, 0, 500) end return h"},
    {"plain_lua_fish",
     "local hit, xs, ys, ids, fish = HitLua, xs, ys, ids, fish local h = 0 "
     "for i = 1, #xs do local f = fish[ids[i]] local p, u, r = f.position, f.up, f.right "
     "h = h + hit(xs[i], ys[i], 0, p.x, p.y, u.x, u.y, r.x, r.y, 0.3, 0.12, 0, 500) end return h"},
};

class FishingScene {
 public:
  explicit FishingScene(bool jit) {
    hx::ResetProcessState();
    world_ = std::make_unique<engine::World>();
    state_ = std::make_unique<luabind::LuaState>();
    state_->FinishOnMainThread();
    // Before the bindings, as a game that runs without the JIT would switch it off.
    luaJIT_setmode(state_->L(), 0, LUAJIT_MODE_ENGINE | (jit ? LUAJIT_MODE_ON : LUAJIT_MODE_OFF));
    state_->Start();
    {
      auto lock = state_->Lock();
      LuaBinder::Bind(*state_);
    }
    lua_State* L = state_->L();
    std::mt19937 random(25);
    std::uniform_real_distribution<float> across(0.3f, 1.5f), up(0.2f, 0.8f), turn(0, 360), near(-0.2f, 0.2f);

    // The school is moved off the origin, so each fish's world place goes through its parent.
    auto school = world_->CreateObject("school");
    school->transform()->set_position({0.05f, -0.05f, 0});
    lua_createtable(L, kFish, 0);  // fish
    lua_createtable(L, kFish, 0);  // fishNumbers
    std::vector<engine::Vector3> places;
    for (int id = 1; id <= kFish; ++id) {
      auto go = world_->CreateObject("fish", school);
      go->transform()->set_localPosition({across(random), up(random), 0});
      go->transform()->set_localEulerAngles({0, 0, turn(random)});
      ObjectIDManager::Isntance().SetObjectID(go->transform(), id);
      auto fish = go->AddComponent<CS::Fish>();
      const auto rotation = go->transform()->rotation();
      fish->position = go->transform()->position();
      fish->up = rotation * engine::Vector3(0, 1, 0);
      fish->right = rotation * engine::Vector3(1, 0, 0);
      places.push_back(fish->position);
      luabind::Stack<std::shared_ptr<CS::Fish>>::Push(L, fish);
      lua_rawseti(L, -3, id);
      lua_createtable(L, 0, 6);
      auto field = [L](const char* name, float value) {
        lua_pushnumber(L, value);
        lua_setfield(L, -2, name);
      };
      field("px", fish->position.x);
      field("py", fish->position.y);
      field("ux", fish->up.x);
      field("uy", fish->up.y);
      field("rx", fish->right.x);
      field("ry", fish->right.y);
      lua_rawseti(L, -2, id);
    }
    lua_setglobal(L, "fishNumbers");
    lua_setglobal(L, "fish");

    // The same bullets for every loop, each near the fish it is tested against.
    lua_createtable(L, kBullets, 0);
    lua_createtable(L, kBullets, 0);
    lua_createtable(L, kBullets, 0);
    for (int i = 1; i <= kBullets; ++i) {
      const int id = (i - 1) % kFish + 1;
      lua_pushnumber(L, places[id - 1].x + near(random));
      lua_rawseti(L, -4, i);
      lua_pushnumber(L, places[id - 1].y + near(random));
      lua_rawseti(L, -3, i);
      lua_pushnumber(L, id);
      lua_rawseti(L, -2, i);
    }
    lua_setglobal(L, "ids");
    lua_setglobal(L, "ys");
    lua_setglobal(L, "xs");
    state_->DoString(kPlainLua, "plain");
  }
  ~FishingScene() {
    state_->Dispose();
    state_.reset();
    hx::ResetProcessState();
    world_.reset();
  }

  luabind::LuaState& state() { return *state_; }

 private:
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<luabind::LuaState> state_;
};

void RunLoop(benchmark::State& st, const Case& c, bool jit) {
  FishingScene scene(jit);
  lua_State* L = scene.state().L();
  if (luaL_loadstring(L, c.loop) != 0) {
    st.SkipWithError(lua_tostring(L, -1));
    return;
  }
  const int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  double hits = 0;
  for (auto _ : st) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    if (lua_pcall(L, 0, 1, 0) != 0) {
      st.SkipWithError(lua_tostring(L, -1));
      break;
    }
    hits = lua_tonumber(L, -1);
    lua_pop(L, 1);
  }
  st.counters["hits"] = hits;
  st.counters["time_per_call"] =
      benchmark::Counter(kBullets, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RegisterCases() {
  for (bool jit : {true, false}) {
    for (const Case& c : kCases) {
      benchmark::RegisterBenchmark((std::string("BulletHitFish/") + c.name + (jit ? "/jit:on" : "/jit:off")).c_str(),
                                   [&c, jit](benchmark::State& st) { RunLoop(st, c, jit); })
          ->Unit(benchmark::kMillisecond);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterCases();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
