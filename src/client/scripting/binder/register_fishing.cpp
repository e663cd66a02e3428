// What the scripts reach of the script-driven components and the fishing logic.

#include "client/scripting/binder/register_fishing.h"

#include <lua.hpp>

#include <stdexcept>
#include <string>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/components/lua_physics_behaviour.h"
#include "client/scripting/components/lua_serialize_field.h"
#include "client/scripting/components/lua_wenk_behaviour.h"
#include "client/scripting/fishing/fish.h"
#include "client/scripting/fishing/logic_helper.h"
#include "luabind/registrar.h"

namespace binder {

namespace {
constexpr char kFish[] = "Fish";
constexpr char kLuaPhysicsBehaviour[] = "LuaPhysicsBehaviour";
}  // namespace

void RegisterScriptComponents(luabind::Registrar& r) {
  r.BeginClass<LuaWenkBehaviour, CachedWenkBehaviour>("LuaWenkBehaviour")
      .Function<&LuaWenkBehaviour::DoAwakeFunction>("DoAwakeFunction")
      .WriteOnly<&LuaWenkBehaviour::set_LuaFile>("LuaFile")
      .WriteOnly<&LuaWenkBehaviour::set_StartFunctionName>("StartFunctionName")
      .WriteOnly<&LuaWenkBehaviour::set_AwakeFunctionName>("AwakeFunctionName")
      .WriteOnly<&LuaWenkBehaviour::set_OnDestroyFunctionName>("OnDestroyFunctionName")
      .WriteOnly<&LuaWenkBehaviour::set_OnEnableFunctionName>("OnEnableFunctionName")
      .WriteOnly<&LuaWenkBehaviour::set_OnDisableFunctionName>("OnDisableFunctionName")
      .EndClass();
  r.BeginClass<LuaSerializeField, engine::WenkBehaviour>("LuaSerializeField")
      .Variable<&LuaSerializeField::SerializeFiled_Double>("SerializeFiled_Double")
      .Variable<&LuaSerializeField::SerializeFiled_String>("SerializeFiled_String")
      .Variable<&LuaSerializeField::SerializeFiled_Object>("SerializeFiled_Object")
      .EndClass();
}

namespace {

// BulletHitFish runs for every bullet against every fish. A registered C function stops the JIT at each
// call; called through the FFI, the call is compiled into the script's loop. The entry takes the FFI road
// only for eight numbers and an answer; anything else (another argument count or kind, an id outside the
// registry) goes to the registered function, with its checks and its errors. Without the JIT an FFI call
// costs more than a C function's, so the entry is made only when the JIT is on.
constexpr const char* kFastHitEntry = R"lua(
  local helper, unchecked = ...
  if not (jit and jit.status()) then return end
  local ok, ffi = pcall(require, "ffi")
  if not ok then return end
  local checked = rawget(helper, "BulletHitFish")
  local fast = ffi.cast("int32_t (*)(float, float, float, int32_t, float, float, float, float)", unchecked)
  local type, select = type, select
  rawset(helper, "BulletHitFish", function(...)
    if select("#", ...) == 8 then
      local x, y, z, id, length, width, area, ratio = ...
      if type(x) == "number" and type(y) == "number" and type(z) == "number" and type(id) == "number" and
         type(length) == "number" and type(width) == "number" and type(area) == "number" and
         type(ratio) == "number" then
        local hit = fast(x, y, z, id, length, width, area, ratio)
        if hit >= 0 then return hit end
      end
    end
    return checked(...)
  end)
)lua";

void InstallFastHitEntry(luabind::Registrar& r) {
  lua_State* L = r.L();
  const int top = lua_gettop(L);
  if (luaL_loadstring(L, kFastHitEntry) != 0) throw std::logic_error(lua_tostring(L, -1));
  r.PushMember("LogicHelper");
  lua_pushlightuserdata(L, reinterpret_cast<void*>(&CS::LogicHelper::BulletHitFishUnchecked));
  const int status = lua_pcall(L, 2, 0, 0);
  const std::string error = status != 0 ? lua_tostring(L, -1) : "";
  lua_settop(L, top);
  if (status != 0) throw std::runtime_error("the fast BulletHitFish entry: " + error);
}

}  // namespace

void RegisterLogicHelper(luabind::Registrar& r) {
  using CS::LogicHelper;
  r.BeginStaticClass("LogicHelper")
      .Function<&LogicHelper::LoadNetEfxLogic1>("LoadNetEfxLogic1")
      .Function<&LogicHelper::BulletHitFish>("BulletHitFish")
      .Function<&LogicHelper::ProcessFishRotXYZ>("ProcessFishRotXYZ")
      .EndClass();
  InstallFastHitEntry(r);
}

void RegisterFish(luabind::Registrar& r) {
  using CS::Fish;
  r.BeginClass<Fish, engine::WenkBehaviour>("Fish")
      .Variable<&Fish::pathID>("pathID")
      .Variable<&Fish::length>("length")
      .Variable<&Fish::width>("width")
      .Variable<&Fish::scaleRatio>("scaleRatio")
      .Variable<&Fish::radius>("radius")
      .Variable<&Fish::pathIndex>("pathIndex")
      .Variable<&Fish::up>("up")
      .Variable<&Fish::right>("right")
      .Variable<&Fish::position>("position")
      .EndClass();
}

void RegisterLuaPhysicsBehaviour(luabind::Registrar& r) {
  using CS::LuaPhysicsBehaviour;
  r.BeginClass<LuaPhysicsBehaviour, CachedWenkBehaviour>("LuaPhysicsBehaviour")
      .WriteOnly<&LuaPhysicsBehaviour::set_OnTriggerEnterFunctionName>("OnTriggerEnterFunctionName")
      .WriteOnly<&LuaPhysicsBehaviour::set_OnTriggerExitFunctionName>("OnTriggerExitFunctionName")
      .WriteOnly<&LuaPhysicsBehaviour::set_OnTriggerStayFunctionName>("OnTriggerStayFunctionName")
      .WriteOnly<&LuaPhysicsBehaviour::set_OnCollisionEnterFunctionName>("OnCollisionEnterFunctionName")
      .WriteOnly<&LuaPhysicsBehaviour::set_OnCollisionExitFunctionName>("OnCollisionExitFunctionName")
      .WriteOnly<&LuaPhysicsBehaviour::set_OnCollisionStayFunctionName>("OnCollisionStayFunctionName")
      .EndClass();
}

void AddFishPreload(luabind::Registrar& r) { r.Preload<CS::Fish>("CS.Fish", LuaOpen<kCS, kFish, RegisterFish>); }

void AddLuaPhysicsBehaviourPreload(luabind::Registrar& r) {
  r.Preload<CS::LuaPhysicsBehaviour>("CS.LuaPhysicsBehaviour",
                                     LuaOpen<kCS, kLuaPhysicsBehaviour, RegisterLuaPhysicsBehaviour>);
}

}  // namespace binder
