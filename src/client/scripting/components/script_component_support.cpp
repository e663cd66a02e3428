/*
 * Connects the script-driven components to two singletons, the script host and the object-id
 * registry.
 */
#include "client/scripting/components/script_component_support.h"

#include "client/scripting/host/lua_manager.h"
#include "client/scripting/object_ids/object_id_manager.h"
#include "engine/core/scene_object.h"

namespace script_components {

std::shared_ptr<luabind::LuaState> HostState() { return LuaManager::Instance().LuaState(); }

std::shared_ptr<luabind::LuaState> Live(const std::weak_ptr<luabind::LuaState>& state) {
  // Locking first keeps the state alive through the caller's use. A state can be disposed while
  // someone still holds it, so a successful lock is not enough.
  auto live = state.lock();
  return live && !live->disposed() ? live : nullptr;
}

int32_t ObjectId(const std::shared_ptr<engine::SceneObject>& object) {
  return ObjectIDManager::Isntance().GetObjectID(object.get());
}

}  // namespace script_components
