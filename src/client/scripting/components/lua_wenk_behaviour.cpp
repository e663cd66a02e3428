/*
 * Runs script functions at the turning points of a component's life and registers its editor-set
 * fields for templates. Creation takes a weak hold on the host's script state, and the later
 * callbacks go through that hold, so they depend on Awake having run. The awake and start steps
 * look in the shared cache before they require the module; enable, disable and destroy only
 * resolve names and rely on the module being loaded by then.
 */
#include "client/scripting/components/lua_wenk_behaviour.h"

#include "client/scripting/components/script_component_support.h"
#include "engine/log/engine_log.h"
#include "luabind/lua_state.h"
#include "engine/core/type_registry.h"
#include "luabind/stack.h"

namespace {

const bool kLuaWenkBehaviourRegistered = [] {
  using engine::ValueField;
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<LuaWenkBehaviour>(
      "LuaWenkBehaviour", {ValueField("luaFile", &LuaWenkBehaviour::luaFile),
                           ValueField("doFileAwake", &LuaWenkBehaviour::doFileAwake),
                           ValueField("awakeFunctionName", &LuaWenkBehaviour::awakeFunctionName),
                           ValueField("startFunctionName", &LuaWenkBehaviour::startFunctionName),
                           ValueField("onDestroyFunctionName", &LuaWenkBehaviour::onDestroyFunctionName),
                           ValueField("onEnableFunctionName", &LuaWenkBehaviour::onEnableFunctionName),
                           ValueField("onDisableFunctionName", &LuaWenkBehaviour::onDisableFunctionName)}));
  return true;
}();

}  // namespace

void LuaWenkBehaviour::Awake() {
  luaState = script_components::HostState();
  CachedWenkBehaviour::Awake();
  // Comes last because the call needs the state taken above and passes the cached object and
  // transform.
  if (doFileAwake) DoAwakeFunction();
}

std::shared_ptr<luabind::LuaState> LuaWenkBehaviour::LiveState() const { return script_components::Live(luaState); }

// An empty name would only make the loader report a module that cannot exist.
void LuaWenkBehaviour::Require(luabind::LuaState& state) const {
  if (!luaFile.empty()) state.Require(luaFile);
}

void LuaWenkBehaviour::DoAwakeFunction() {
  const auto state = LiveState();
  onAwake = GetFunction(awakeFunctionName);
  if (!onAwake && state) {
    Require(*state);
    onAwake = functionDic.Resolve(awakeFunctionName, state.get());
  }
  if (onAwake) onAwake.Call(CachedGameObject, CachedTransform);
  // Reached even when no function was found. A direct call with the flag off thus also keeps Start
  // from requiring the file again.
  doFileAwake = true;
}

void LuaWenkBehaviour::Start() {
  const auto state = LiveState();
  onStart = GetFunction(startFunctionName);
  // A second instance with the same start name finds the first one's handle here and skips both
  // the require and the lookup.
  if (!onStart) {
    if (!doFileAwake) {
      if (state && !luaFile.empty()) {
        Require(*state);
      } else {
        engine::EngineLog::Log("luaFile" + luaFile);
      }
    }
    onStart = functionDic.Resolve(startFunctionName, state.get());
  }
  if (onStart) onStart.Call(CachedGameObject, CachedTransform);
}

void LuaWenkBehaviour::OnEnable() { CallWithId(onEnable, onEnableFunctionName); }

void LuaWenkBehaviour::OnDisable() { CallWithId(onDisable, onDisableFunctionName); }

void LuaWenkBehaviour::OnDestroy() {
  const auto state = LiveState();
  if (!state || onDestroyFunctionName.empty()) return;
  // Replaces the instance's handle each time, where CallWithId keeps one that is still valid.
  onDestroy = functionDic.Resolve(onDestroyFunctionName, state.get());
  if (onDestroy) onDestroy.Call(ObjectId());
}

void LuaWenkBehaviour::CallWithId(luabind::LuaFunction& handle, const std::string& functionName) {
  const auto state = LiveState();
  if (!state || functionName.empty()) return;
  // The handle stays with the instance, so changing the name later has no effect while the handle
  // is valid.
  if (!handle) handle = functionDic.Resolve(functionName, state.get());
  if (handle) handle.Call(ObjectId());
}

int32_t LuaWenkBehaviour::ObjectId() const { return script_components::ObjectId(CachedGameObject); }
