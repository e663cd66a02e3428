/*
 * Ties a pooled object's release to its disabling, using gameObject() while CachedGameObject is
 * unset.
 */
#include "client/ui/lifetime/set_user_flag_when_disable.h"

#include "client/resources/pool/game_object_pool.h"

void SetUserFlagWhenDisable::OnDisable() {
  GameObjectPool::Instance().SetUserFlag(CachedGameObject ? CachedGameObject : gameObject(), false, -1, false);
}
