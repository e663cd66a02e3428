// What the scripts reach of the script-driven components and the fishing logic.

#include "client/scripting/binder/register_fishing.h"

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
constexpr char kCS[] = "CS";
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

void RegisterLogicHelper(luabind::Registrar& r) {
  using CS::LogicHelper;
  r.BeginStaticClass("LogicHelper")
      .Function<&LogicHelper::LoadNetEfxLogic1>("LoadNetEfxLogic1")
      .Function<&LogicHelper::BulletHitFish>("BulletHitFish")
      .Function<&LogicHelper::ProcessFishRotXYZ>("ProcessFishRotXYZ")
      .EndClass();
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

void AddFishingPreloads(luabind::Registrar& r) {
  r.Preload<CS::Fish>("CS.Fish", LuaOpen<kCS, kFish, RegisterFish>);
  r.Preload<CS::LuaPhysicsBehaviour>("CS.LuaPhysicsBehaviour", LuaOpen<kCS, kLuaPhysicsBehaviour, RegisterLuaPhysicsBehaviour>);
}

}  // namespace binder
