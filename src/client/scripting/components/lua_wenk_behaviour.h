#pragma once
// A scene component whose behaviour is script: it requires a Lua module and calls script functions, named by
// their global dotted names, when its object is created, starts, is enabled, disabled and destroyed. Creation
// and start pass the scene object and its transform; enable, disable and destroy pass the object's id in the
// object-id registry (-1 when the scripts never registered it). Without a live script state it does nothing.

#include <memory>
#include <string>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/scripting/components/lua_function_cache.h"
#include "luabind/function_handle.h"

namespace luabind {
class LuaState;
}  // namespace luabind

class LuaWenkBehaviour : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override { return "LuaWenkBehaviour"; }

  // Shared by every instance, keyed by the function's dotted name.
  static inline LuaFunctionCache functionDic;
  static luabind::LuaFunction GetFunction(const std::string& functionName) { return functionDic.GetFunction(functionName); }
  static void SetFunction(const std::string& functionName, luabind::LuaFunction handle) {
    functionDic.SetFunction(functionName, std::move(handle));
  }

  std::string luaFile;
  // Editor-set: require the file and call the awake function at creation; set once that has happened.
  bool doFileAwake = false;
  std::string awakeFunctionName;
  std::string startFunctionName;
  std::string onDestroyFunctionName;
  std::string onEnableFunctionName;
  std::string onDisableFunctionName;

  luabind::LuaFunction onAwake;
  luabind::LuaFunction onStart;
  luabind::LuaFunction onDestroy;
  luabind::LuaFunction onEnable;
  luabind::LuaFunction onDisable;

  void set_LuaFile(std::string value) { luaFile = std::move(value); }
  const std::string& GetLuaFile() const { return luaFile; }
  void set_StartFunctionName(std::string value) { startFunctionName = std::move(value); }
  const std::string& GetStartFunctionName() const { return startFunctionName; }
  void set_AwakeFunctionName(std::string value) { awakeFunctionName = std::move(value); }
  void set_OnDestroyFunctionName(std::string value) { onDestroyFunctionName = std::move(value); }
  const std::string& GetOnDestroyFunctionName() const { return onDestroyFunctionName; }
  void set_OnEnableFunctionName(std::string value) { onEnableFunctionName = std::move(value); }
  void set_OnDisableFunctionName(std::string value) { onDisableFunctionName = std::move(value); }

  // Requires the file unless the awake function is cached, calls it with the object and its transform, and
  // marks the file as done.
  void DoAwakeFunction();

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The state taken at creation while it lives; null once the host has disposed of it.
  std::shared_ptr<luabind::LuaState> LiveState() const;
  void Require(luabind::LuaState& state) const;
  // Calls the instance's handle, resolving the name when it has none, with the object's id.
  void CallWithId(luabind::LuaFunction& handle, const std::string& functionName);
  int32_t ObjectId() const;

  std::weak_ptr<luabind::LuaState> luaState;
};
