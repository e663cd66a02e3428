/*
 * Places its element at the converted position of a scene object in each update, and gets rid of
 * the element once that object can't be followed. There is no state between frames: whether to
 * follow or leave is decided anew each time from the object itself.
 */
#include "client/ui/follow/gliv_follow_scene_obj.h"

#include "client/resources/pool/game_object_pool.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/component_fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace CS {

namespace {

const bool kGlivFollowSceneObjRegistered = [] {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<GlivFollowSceneObj>(
      "GlivFollowSceneObj", {engine::ReferenceField("followOBJ", &GlivFollowSceneObj::followOBJ),
                             engine::ValueField("offset", &GlivFollowSceneObj::offset),
                             engine::ValueField("isGameObjectPoolObj", &GlivFollowSceneObj::isGameObjectPoolObj)}));
  return true;
}();

}  // namespace

const char* GlivFollowSceneObj::TypeName() const { return "GlivFollowSceneObj"; }

void GlivFollowSceneObj::Update() {
  // The Alive check comes first because the object is reached through the transform. activeSelf is
  // the object's own flag, so an inactive parent doesn't end the following.
  if (engine::Alive(followOBJ) && followOBJ->gameObject()->activeSelf()) {
    transform()->set_position(
        TemplatePlugins::Utility::SceneHelperFunc::WorldToGlivPoint(followOBJ->position() + offset));
    return;
  }
  auto element = gameObject();
  // A pooled element must not be destroyed, since the pool hands it out again.
  if (isGameObjectPoolObj) GameObjectPool::Instance().SetUserFlag(element, false, -1, false);
  else world()->Destroy(element);
}

}  // namespace CS
