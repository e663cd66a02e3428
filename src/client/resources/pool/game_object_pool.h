#pragma once
// Instantiated scene objects kept for reuse under a text key, each with its in-use flag. A get takes the
// first free live object of its key, or loads the resource and copies its template. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/resources/manager/coroutine_param.h"
#include "client/resources/pool/user_flag.h"
#include "engine/core/scene_object.h"
#include "engine/tasks/task.h"

class GameObjectPool {
 public:
  static GameObjectPool& Instance();
  static void ResetStatics();

  // Key resPath + "_" + childName. Delivers a free object of the key at once, or loads resPath and copies
  // its template (or its descendant childName) into the key's list; the object arrives in param->param,
  // through param->handleWithParam and, for a non-zero actionID, the scripts' call-back.
  engine::Task GetGameObjectCoroutine(std::string resPath, std::string childName, std::shared_ptr<CoroutineParam> param,
                                      bool notSetActive);
  // The first free live object of the key, now in use; null when none.
  std::shared_ptr<engine::SceneObject> GetGameObject(const std::string& key, bool notSetActive);
  // Appends the object to the key's list (a second add appends it again) in the given use state.
  void AddGameObject(const std::string& key, const std::shared_ptr<engine::SceneObject>& go, bool isUsing,
                     bool notSetActive);
  // In use at once; released at once (hideDelay exactly -1) or after hideDelay seconds of game time,
  // replacing a delayed release still pending.
  void SetUserFlag(const std::shared_ptr<engine::SceneObject>& go, bool userFlag, float hideDelay, bool notSetActive);
  bool IsUsing(const std::shared_ptr<engine::SceneObject>& go);
  // The object's flag, added when it has none.
  std::shared_ptr<UserFlag> GetUserFlag(const std::shared_ptr<engine::SceneObject>& go);
  // Destroys every pooled object, in use or not, and empties the pool.
  void ClearPool();

  std::unordered_map<std::string, std::vector<std::shared_ptr<engine::SceneObject>>> gameobjSets;
  // By instance id, which is never reused, so a new object can never find an old object's flag.
  std::unordered_map<int32_t, std::shared_ptr<UserFlag>> flagsDic;

 private:
  // The first free live object of the list, dropping dead entries on the way; null when none.
  std::shared_ptr<engine::SceneObject> TakeFree(std::vector<std::shared_ptr<engine::SceneObject>>& list,
                                                 bool notSetActive, float hideDelay);
  static void Deliver(CoroutineParam& param, const std::shared_ptr<engine::SceneObject>& go);

  std::string keySB;
  static inline std::unique_ptr<GameObjectPool> instance_;
};
