/*
 * Moves its element towards a target until it arrives, loses the target or runs out of time. Both
 * public setters store their kind of target and go through Begin, which starts the clock; Update
 * then does nothing until bStart is set. Each ending runs through TrackFinish, which stops the
 * track, reports and destroys the element.
 */
#include "client/ui/follow/gliv_track_scene_obj.h"

#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/component_fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace CS {

namespace {

const bool kGlivTrackSceneObjRegistered = [] {
  using engine::ValueField;
  // The call-back is the one data member not registered, so a track started from a template's
  // fields ends without a report unless code sets one.
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<GlivTrackSceneObj>(
      "GlivTrackSceneObj",
      {engine::ReferenceField("followOBJ", &GlivTrackSceneObj::followOBJ), ValueField("Speed", &GlivTrackSceneObj::Speed),
       ValueField("bStart", &GlivTrackSceneObj::bStart), ValueField("MAX_TIME", &GlivTrackSceneObj::MAX_TIME),
       ValueField("StartTrackTime", &GlivTrackSceneObj::StartTrackTime),
       ValueField("trackPosition", &GlivTrackSceneObj::trackPosition),
       ValueField("targetPosition", &GlivTrackSceneObj::targetPosition)}));
  return true;
}();

// In UI units, as the distance is measured after the conversion from the scene.
constexpr float kArrived = 0.1f;

}  // namespace

const char* GlivTrackSceneObj::TypeName() const { return "GlivTrackSceneObj"; }

void GlivTrackSceneObj::SetTrackParam(const std::shared_ptr<engine::Transform>& TrackObj, float MaxTrackTime,
                                      std::function<void()> CallBack) {
  followOBJ = TrackObj;
  trackPosition = false;
  Begin(MaxTrackTime, std::move(CallBack));
}

void GlivTrackSceneObj::SetTrackParamWithVector3(float x, float y, float z, float maxTrackTime,
                                                 std::function<void()> callBack) {
  targetPosition = {x, y, z};
  trackPosition = true;
  Begin(maxTrackTime, std::move(callBack));
}

// Starting again while a track runs replaces its target, limit and call-back; the earlier
// call-back is then not called.
void GlivTrackSceneObj::Begin(float maxTrackTime, std::function<void()> callBack) {
  mFinishCallback = std::move(callBack);
  MAX_TIME = maxTrackTime;
  bStart = true;
  StartTrackTime = static_cast<float>(engine::World::Current().realtimeSinceStartup());
}

void GlivTrackSceneObj::Update() {
  if (!bStart) return;
  engine::World* w = world();
  const float elapsed = static_cast<float>(w->realtimeSinceStartup()) - StartTrackTime;
  // Checked before the target position is read, as that read goes through followOBJ when an object
  // is tracked.
  const bool objectLost = !trackPosition && (!engine::Alive(followOBJ) || !followOBJ->gameObject()->activeSelf());
  if (elapsed >= MAX_TIME || objectLost) {
    TrackFinish();
    return;
  }
  const engine::Vector3 target =
      TemplatePlugins::Utility::SceneHelperFunc::WorldToGlivPoint(trackPosition ? targetPosition : followOBJ->position());
  auto t = transform();
  const engine::Vector3 way = target - t->position();
  const float distance = way.magnitude();
  if (distance <= kArrived) {
    TrackFinish();
    return;
  }
  // With 0.35 left and a frame of 0.1 s the speed drops from 7 to 3.5, so the step is exactly
  // 0.35. A frame time of 0 makes the quotient infinite, which leaves the speed alone and gives a
  // step of length 0.
  const float dt = w->time().deltaTime;
  float speed = Speed;
  // Never past the target: at most the whole way in this frame.
  if (distance / dt < speed) speed = distance / dt;
  // Dividing by the distance can't fail here, as anything up to kArrived has already finished.
  t->set_position(t->position() + way / distance * (speed * dt));
  t->set_rotation(engine::Quaternion::FromToRotation({0, 1, 0}, -way));
}

void GlivTrackSceneObj::TrackFinish() {
  // Cleared first, so that a further update before the destruction takes effect can't report
  // twice.
  bStart = false;
  engine::World* w = world();
  auto element = gameObject();
  // Called through a local copy, which stays valid if the call-back replaces the member or
  // destroys this component. The world and the element are fetched beforehand for the same reason.
  if (auto done = mFinishCallback) done();
  // The call-back may have destroyed the element already.
  if (w != nullptr && engine::Alive(element)) w->Destroy(element);
}

}  // namespace CS
