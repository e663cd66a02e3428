#pragma once
// A scene component that hands its object's trigger and collision events to script functions named by
// their global dotted names. It requires its Lua module at start; each event calls its function, when one is
// named, with the object's id in the object-id registry (-1 when the scripts never registered it). The other
// collider and the collision stay on the native side.

#include <memory>
#include <string>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/scripting/components/lua_function_cache.h"
#include "engine/physics/physics_events.h"
#include "luabind/function_handle.h"

namespace luabind {
class LuaState;
}  // namespace luabind

namespace CS {

class LuaPhysicsBehaviour : public CachedWenkBehaviour, public engine::PhysicsEventReceiver {
 public:
  const char* TypeName() const override { return "LuaPhysicsBehaviour"; }

  // Shared by every instance; a cache of its own, apart from LuaWenkBehaviour's.
  static inline LuaFunctionCache functionDic;
  static luabind::LuaFunction GetFunction(const std::string& functionName) { return functionDic.GetFunction(functionName); }
  static void SetFunction(const std::string& functionName, luabind::LuaFunction handle) {
    functionDic.SetFunction(functionName, std::move(handle));
  }

  std::string luaFile;
  std::string onTriggerEnterFunctionName;
  std::string onTriggerExitFunctionName;
  std::string onTriggerStayFunctionName;
  std::string onCollisionEnterFunctionName;
  std::string onCollisionExitFunctionName;
  std::string onCollisionStayFunctionName;

  luabind::LuaFunction onTriggerEnter;
  luabind::LuaFunction onTriggerExit;
  luabind::LuaFunction onTriggerStay;
  luabind::LuaFunction onCollisionEnter;
  luabind::LuaFunction onCollisionExit;
  luabind::LuaFunction onCollisionStay;

  const std::string& LuaFile() const { return luaFile; }
  void set_LuaFile(std::string value) { luaFile = std::move(value); }
  void set_OnTriggerEnterFunctionName(std::string value) { onTriggerEnterFunctionName = std::move(value); }
  void set_OnTriggerExitFunctionName(std::string value) { onTriggerExitFunctionName = std::move(value); }
  void set_OnTriggerStayFunctionName(std::string value) { onTriggerStayFunctionName = std::move(value); }
  void set_OnCollisionEnterFunctionName(std::string value) { onCollisionEnterFunctionName = std::move(value); }
  void set_OnCollisionExitFunctionName(std::string value) { onCollisionExitFunctionName = std::move(value); }
  void set_OnCollisionStayFunctionName(std::string value) { onCollisionStayFunctionName = std::move(value); }

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;

 protected:
  void Start() override;

 private:
  // Resolves the name on every event (the cache first) and calls the function with the object's id.
  void Raise(luabind::LuaFunction& handle, const std::string& functionName);

  std::weak_ptr<luabind::LuaState> luaState;
};

}  // namespace CS
