// The pooled-object helpers: thin forwards to the object pool, objects named by their ids.

#include <memory>

#include "client/core/scheduler/commons_task_hosts.h"
#include "client/resources/manager/coroutine_param.h"
#include "client/resources/pool/game_object_pool.h"
#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/core/scene_object.h"

using hx::script_helpers::IsOn;
using hx::script_helpers::Resolve;
using engine::SceneObject;

// The script is answered later, through actionID, not by a return value: the record carries the id
// into a coroutine started on the task host. An id of 0 answers nobody.
void LuaUtilityFunction::GetGOPoolGameObject(const std::string& res, const std::string& child, int32_t actionID,
                                             int32_t notSetActive) {
  auto record = std::make_shared<CoroutineParam>();
  record->actionID = actionID;
  CommonsTaskHosts::StartCoroutine(
      GameObjectPool::Instance().GetGameObjectCoroutine(res, child, std::move(record), IsOn(notSetActive)));
}

void LuaUtilityFunction::GetPoolGameObject(const std::string& key, int32_t notSetActive,
                                           std::shared_ptr<SceneObject>& go) {
  // The key is used unaltered. A load of 'Res/Fish' with an empty child is kept under 'Res/Fish_',
  // so the key needs the underscore to find it.
  go = GameObjectPool::Instance().GetGameObject(key, IsOn(notSetActive));
}

void LuaUtilityFunction::AddPoolGameObject(const std::string& key, int32_t goID, int32_t isUsing,
                                           int32_t notSetActive) {
  // An id that resolves to no object, such as -1, makes the call do nothing, and no entry appears
  // under the key.
  if (auto go = Resolve<SceneObject>(goID)) {
    GameObjectPool::Instance().AddGameObject(key, go, IsOn(isUsing), IsOn(notSetActive));
  }
}

void LuaUtilityFunction::SetUserFlag(int32_t goID, int32_t userFlag, float hideDelay, int32_t notSetActive) {
  if (auto go = Resolve<SceneObject>(goID)) {
    GameObjectPool::Instance().SetUserFlag(go, IsOn(userFlag), hideDelay, IsOn(notSetActive));
  }
}

void LuaUtilityFunction::PoolIsUsing(int32_t goID, int32_t& ret) {
  auto go = Resolve<SceneObject>(goID);
  // The null test comes first, so the pool is not asked about a missing object and ret becomes 0.
  ret = hx::script_helpers::Truth(go && GameObjectPool::Instance().IsUsing(go));
}

void LuaUtilityFunction::CleanGameObjectPool() { GameObjectPool::Instance().ClearPool(); }
