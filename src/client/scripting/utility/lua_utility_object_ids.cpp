// The utility library's object-id helpers: how the scripts name engine objects, and set up their script
// components by those names.

#include <stdexcept>

#include "client/scripting/components/lua_wenk_behaviour.h"
#include "client/scripting/object_ids/object_id_manager.h"
#include "client/scripting/utility/lua_utility_function.h"

int32_t LuaUtilityFunction::SetObjectID(const std::shared_ptr<engine::Object>& obj, int32_t id) {
  return ObjectIDManager::Isntance().SetObjectID(obj, id) ? 1 : 0;
}

void LuaUtilityFunction::SetLuaWenkBehaviour(int32_t bhID, const std::string& scriptPath, const std::string& onStart,
                                             const std::string& onDestroy, const std::string& onEnable,
                                             const std::string& onDisable) {
  const auto behaviour = ObjectIDManager::Isntance().GetObject<LuaWenkBehaviour>(bhID);
  if (!engine::Alive(behaviour)) {
    throw std::runtime_error("SetLuaWenkBehaviour: no LuaWenkBehaviour under id " + std::to_string(bhID));
  }
  behaviour->luaFile = scriptPath;
  behaviour->startFunctionName = onStart;
  behaviour->onDestroyFunctionName = onDestroy;
  behaviour->onEnableFunctionName = onEnable;
  behaviour->onDisableFunctionName = onDisable;
}
