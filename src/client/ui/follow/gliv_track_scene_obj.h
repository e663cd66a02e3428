#pragma once
// Flies a UI element towards a scene object, or a fixed point of the scene, as the UI sees it: at most
// `Speed` UI units a second and never past it, its up axis turned away from the way ahead. It finishes,
// reports and destroys its element when it is within 0.1 of the target, when the tracked object is gone
// or not active itself, or when `MAX_TIME` seconds of real time have passed.

#include <functional>
#include <memory>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "engine/core/math.h"

namespace CS {

class GlivTrackSceneObj final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override;

  // May be empty.
  std::function<void()> mFinishCallback;
  std::shared_ptr<engine::Transform> followOBJ;
  float Speed = 7;
  bool bStart = false;
  float MAX_TIME = 3;
  // Real time since start-up when tracking began.
  float StartTrackTime = 0;
  // A fixed point instead of an object.
  bool trackPosition = false;
  engine::Vector3 targetPosition;

  // A missing object finishes the track in the next frame.
  void SetTrackParam(const std::shared_ptr<engine::Transform>& TrackObj, float MaxTrackTime, std::function<void()> CallBack);
  void SetTrackParamWithVector3(float x, float y, float z, float maxTrackTime, std::function<void()> callBack);

 protected:
  void Update() override;

 private:
  void Begin(float maxTrackTime, std::function<void()> callBack);
  void TrackFinish();
};

}  // namespace CS
