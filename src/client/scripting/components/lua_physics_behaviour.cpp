/*
 * Forwards an object's trigger and collision events to global script functions named in its
 * fields. Start takes the host's state and loads the script file; each event method then hands its
 * own handle and name to Raise, which resolves the name through the function cache and calls the
 * result with the object's id.
 */
#include "client/scripting/components/lua_physics_behaviour.h"

#include "client/scripting/components/script_component_support.h"
#include "luabind/lua_state.h"
#include "engine/core/type_registry.h"
#include "luabind/stack.h"

namespace CS {

namespace {

// The initializer runs for its side effect, registering the type before it is looked up by name;
// the constant only gives it a place to run.
const bool kLuaPhysicsBehaviourRegistered = [] {
  using engine::ValueField;
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<LuaPhysicsBehaviour>(
      "LuaPhysicsBehaviour",
      {ValueField("luaFile", &LuaPhysicsBehaviour::luaFile),
       ValueField("onTriggerEnterFunctionName", &LuaPhysicsBehaviour::onTriggerEnterFunctionName),
       ValueField("onTriggerExitFunctionName", &LuaPhysicsBehaviour::onTriggerExitFunctionName),
       ValueField("onTriggerStayFunctionName", &LuaPhysicsBehaviour::onTriggerStayFunctionName),
       ValueField("onCollisionEnterFunctionName", &LuaPhysicsBehaviour::onCollisionEnterFunctionName),
       ValueField("onCollisionExitFunctionName", &LuaPhysicsBehaviour::onCollisionExitFunctionName),
       ValueField("onCollisionStayFunctionName", &LuaPhysicsBehaviour::onCollisionStayFunctionName)}));
  return true;
}();

}  // namespace

void LuaPhysicsBehaviour::Start() {
  luaState = script_components::HostState();
  const auto state = script_components::Live(luaState);
  // An empty file name loads nothing, but events still reach functions that are already global in
  // the state.
  if (state && !luaFile.empty()) state->Require(luaFile);
}

// The other collider is dropped here, so the script learns only which object was touched.
void LuaPhysicsBehaviour::OnTriggerEnter(engine::Collider&) { Raise(onTriggerEnter, onTriggerEnterFunctionName); }
void LuaPhysicsBehaviour::OnTriggerExit(engine::Collider&) { Raise(onTriggerExit, onTriggerExitFunctionName); }
void LuaPhysicsBehaviour::OnTriggerStay(engine::Collider&) { Raise(onTriggerStay, onTriggerStayFunctionName); }
void LuaPhysicsBehaviour::OnCollisionEnter(const engine::Collision&) {
  Raise(onCollisionEnter, onCollisionEnterFunctionName);
}
void LuaPhysicsBehaviour::OnCollisionExit(const engine::Collision&) { Raise(onCollisionExit, onCollisionExitFunctionName); }
void LuaPhysicsBehaviour::OnCollisionStay(const engine::Collision&) { Raise(onCollisionStay, onCollisionStayFunctionName); }

void LuaPhysicsBehaviour::Raise(luabind::LuaFunction& handle, const std::string& functionName) {
  const auto state = script_components::Live(luaState);
  if (!state || functionName.empty()) return;
  // The handle is resolved anew for each event, so a cleared cache or a changed name takes effect
  // at once; a miss empties it and the call is skipped.
  handle = functionDic.Resolve(functionName, state.get());
  if (handle) handle.Call(script_components::ObjectId(CachedGameObject));
}

}  // namespace CS
