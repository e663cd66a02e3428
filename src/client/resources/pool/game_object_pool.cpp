/*
 * Keeps instances of loaded templates in lists by key and hands out one that is not in use,
 * loading and instantiating only when the list has none free. The coroutine does both steps and
 * delivers the result; GetGameObject only takes from a list, and AddGameObject puts in objects
 * made elsewhere. An object stays in its list while it is in use, so taking or releasing it
 * changes just its UserFlag, which flagsDic caches by instance id.
 */
#include "client/resources/pool/game_object_pool.h"

#include "client/core/log/log_manager.h"
#include "client/resources/manager/reference_count_tools.h"
#include "client/resources/manager/resource_manager.h"
#include "client/scripting/sink/ostav_callback.h"
#include "luabind/stack.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/world.h"

GameObjectPool& GameObjectPool::Instance() {
  if (!instance_) instance_ = std::make_unique<GameObjectPool>();
  return *instance_;
}

void GameObjectPool::ResetStatics() { instance_.reset(); }

// Takes the first live object not in use and marks it used, dropping destroyed entries on the way.
// With a list of destroyed, used, free, the first is erased, the second skipped and the third
// returned, leaving two entries.
std::shared_ptr<engine::SceneObject> GameObjectPool::TakeFree(std::vector<std::shared_ptr<engine::SceneObject>>& list,
                                                              bool notSetActive, float hideDelay) {
  for (size_t i = 0; i < list.size();) {
    const auto& go = list[i];
    if (!engine::Alive(go)) {
      if (go) flagsDic.erase(go->GetInstanceID());
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      // The index stays put, because the erase moved the next entry into this slot.
      continue;
    }
    if (!IsUsing(go)) {
      auto taken = go;
      SetUserFlag(taken, true, hideDelay, notSetActive);
      return taken;
    }
    ++i;
  }
  return nullptr;
}

// The direct handler runs before the script callback; an actionID of 0 means no script callback is
// wanted.
void GameObjectPool::Deliver(CoroutineParam& param, const std::shared_ptr<engine::SceneObject>& go) {
  if (param.handleWithParam) param.handleWithParam(go);
  if (param.actionID == 0) return;
  if (auto callBack = OstavCallBack::OstavCallBackFunction()) callBack.Call(param.actionID, go);
}

engine::Task GameObjectPool::GetGameObjectCoroutine(std::string resPath, std::string childName,
                                                    std::shared_ptr<CoroutineParam> param, bool notSetActive) {
  // The pool is reached anew after each wait: a reset of the process state may have replaced it.
  GameObjectPool* pool = &Instance();
  // An empty childName still leaves the separator: "GUI/A" gives the key "GUI/A_".
  pool->keySB.assign(resPath).append("_").append(childName);
  const std::string key = pool->keySB;  // the builder is shared by every caller
  if (!param) co_return;
  if (auto found = pool->gameobjSets.find(key); found != pool->gameobjSets.end()) {
    if (auto go = pool->TakeFree(found->second, notSetActive, -1)) {
      param->param = go;
      Deliver(*param, go);
      co_return;
    }
  }

  // The load gets its own param, so the caller's receives the instance and not the shared
  // template. If the load yields nothing, the caller's param is left as it was and no handler
  // runs.
  auto load = std::make_shared<CoroutineParam>();
  co_await ResourceManager::GetInstance().LoadResource(resPath, load, false, false, false, true, ".prefab");
  if (!load->param) co_return;
  auto loaded = std::dynamic_pointer_cast<engine::SceneObject>(load->param);
  std::shared_ptr<engine::SceneObject> source = loaded;
  if (childName.empty()) {
    if (!loaded) {
      TemplatePlugins::Log::LogManager::GetInstance().error("{0}   GameObjectPool Load Wrong Type {1}", resPath,
                                                            std::string(load->param->TypeName()));
      co_return;
    }
  } else {
    if (!loaded) co_return;
    auto child = ReferenceCountTools::FindChildToInstantiate(loaded->transform(), childName);
    if (!child) co_return;
    source = child->gameObject();
  }
  // Only the copy enters the pool; the loaded source is never handed out.
  auto go = source->world()->Instantiate(*source);
  pool = &Instance();
  pool->SetUserFlag(go, true, -1, notSetActive);
  pool->gameobjSets[key].push_back(go);
  param->param = go;
  Deliver(*param, go);
}

std::shared_ptr<engine::SceneObject> GameObjectPool::GetGameObject(const std::string& key, bool notSetActive) {
  auto found = gameobjSets.find(key);
  if (found == gameobjSets.end()) return nullptr;
  return TakeFree(found->second, notSetActive, 0);
}

void GameObjectPool::AddGameObject(const std::string& key, const std::shared_ptr<engine::SceneObject>& go,
                                   bool isUsing, bool notSetActive) {
  // The list is created before the check, so a destroyed object still leaves an entry for the key.
  auto& list = gameobjSets[key];
  if (!engine::Alive(go)) return;
  SetUserFlag(go, isUsing, 0, notSetActive);
  list.push_back(go);
}

// The delay matters only on release: -1 releases at once, while other values, 0 included, go
// through Invoke. When userFlag is true, hideDelay is not read.
void GameObjectPool::SetUserFlag(const std::shared_ptr<engine::SceneObject>& go, bool userFlag, float hideDelay,
                                 bool notSetActive) {
  if (!engine::Alive(go)) return;
  auto flag = GetUserFlag(go);
  flag->NotSetActive = notSetActive;
  if (userFlag) {
    flag->Using();
  } else if (hideDelay == -1) {
    flag->UnUsing();
  } else {
    // Drops a release still pending, so the newest delay decides.
    flag->CancelInvoke();
    flag->Invoke(UserFlag::kUnUsing, hideDelay);
  }
}

bool GameObjectPool::IsUsing(const std::shared_ptr<engine::SceneObject>& go) {
  if (!engine::Alive(go)) return false;
  return GetUserFlag(go)->User();
}

std::shared_ptr<UserFlag> GameObjectPool::GetUserFlag(const std::shared_ptr<engine::SceneObject>& go) {
  if (!engine::Alive(go)) return nullptr;
  const int32_t id = go->GetInstanceID();
  // A cached flag counts only while it is alive; otherwise it is fetched from the object again and
  // the entry overwritten.
  if (auto cached = flagsDic.find(id); cached != flagsDic.end() && engine::Alive(cached->second)) return cached->second;
  auto flag = TemplatePlugins::Utility::SceneHelperFunc::GetComponent<UserFlag>(go, true);
  flagsDic[id] = flag;
  return flag;
}

// Destroys pooled objects even when they are in use, so callers must not rely on ones they still
// hold.
void GameObjectPool::ClearPool() {
  for (auto& [key, list] : gameobjSets) {
    for (const auto& go : list) {
      if (engine::Alive(go)) go->world()->DestroyImmediate(go);
    }
    list.clear();
  }
  gameobjSets.clear();
  flagsDic.clear();
}
