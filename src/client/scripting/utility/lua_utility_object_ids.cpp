// The utility library's object-id helpers: how the scripts name engine objects, and set up their script
// components by those names.

#include <stdexcept>

#include "client/scripting/components/lua_wenk_behaviour.h"
#include "client/scripting/editor_data/lua_data_behaviour.h"
#include "client/scripting/object_ids/object_id_manager.h"
#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/core/scene_object.h"

// The manager's verdict reaches the scripts as a number: 1 when it reports success, 0 when it does
// not.
int32_t LuaUtilityFunction::SetObjectID(const std::shared_ptr<engine::Object>& obj, int32_t id) {
  return ObjectIDManager::Isntance().SetObjectID(obj, id) ? 1 : 0;
}

// The component must already be registered under bhID and still be alive; otherwise this throws
// before a field is touched. On success all five fields are overwritten together, so an empty name
// replaces an earlier one instead of keeping it.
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

// The answer is yes when Resolve yields nothing for the id.
int32_t LuaUtilityFunction::IsOstavObjectNull(int32_t objID) {
  return hx::script_helpers::Truth(!hx::script_helpers::Resolve<engine::Object>(objID));
}

// A missing object or component ends the call quietly, and that is tested first. A missing table
// is therefore an error only when there is a component ready to fill it.
void LuaUtilityFunction::InitTable(int32_t objectID, const luabind::LuaTable& luaTable) {
  const auto go = hx::script_helpers::Resolve<engine::SceneObject>(objectID);
  const auto data = go ? go->GetComponent<GameLib::Lua::LuaDataBehaviour>() : nullptr;
  if (!data) return;
  if (!luaTable) throw std::invalid_argument("InitTable: no table to write the object's data into");
  data->InitTable(luaTable);
}
