#pragma once
// A flight to a point: straight across in x, along a curve in y that rises through one inflection (a key
// of the engine's animation curve with smooth tangents), z held at the start; at the end the object stands
// exactly on the end point and the completion call-back runs. Disabled until a flight starts.

#include <functional>
#include <memory>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "engine/animation/animation_curve.h"
#include "engine/core/math.h"

namespace CS {

class FlyObject final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override;

  engine::Vector3 _startPosition;
  engine::Vector3 _endPosition;
  engine::Vector3 _currentPosition;
  float _useTime = 0;
  float _duration = 0;
  // May be empty.
  std::function<void()> _onComplete;
  engine::AnimationCurve curve;
  bool _worldPosition = false;

  // On an object that is active itself: its flyer (added when missing) starts the flight; otherwise
  // nothing, and the call-back never runs.
  static void FlyTo(const std::shared_ptr<engine::SceneObject>& go, engine::Vector3 endPosition, float inflectionTime,
                    float inflectionValue, float duration, bool worldPosition, std::function<void()> onComplete);
  // The curve's keys (time, y): (0, start), (inflectionTime, end + inflectionValue), (1, end). A duration of
  // 0 or less puts the object at the end in the first frame.
  void _FlyTo(engine::Vector3 endPosition, float inflectionTime, float inflectionValue, float duration,
              bool worldPosition, std::function<void()> onComplete);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Place(engine::Vector3 position);
};

}  // namespace CS
