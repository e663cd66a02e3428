#pragma once
// Tweens counted in frames instead of seconds: alpha of the object's widget, position and scale. `Play`
// starts at frame 1, so the first frame already shows the first step and a tween of d frames ends in its
// d-th frame (the position tween after its `delayFrames` more). At the end each disables itself and runs
// `onComplete`, then the call-back given to `Play`. A duration of 0 frames or less ends in the first frame
// at the end value.

#include <cstdint>
#include <functional>
#include <memory>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "engine/core/math.h"

namespace widgets {
class Widget;
}  // namespace widgets

namespace CS {

class FrameLerpTweener : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override;

  int32_t durationFrames = 0;
  // May be empty.
  std::function<void()> onComplete;
  int32_t delayFrames = 0;
  int32_t currentFrames = 1;
  bool playForward = false;
  // The call-back given to Play; may be empty.
  std::function<void()> onComplete2O;

  // Puts the object at the start; nothing in the base.
  virtual void ResetToBegin() {}
  virtual void Play(bool forward, std::function<void()> _onComplete2O);

 protected:
  // The share of the way done at frame `frame` of the tween, clamped to 0..1.
  float Progress(int32_t frame) const;
  bool Ended(int32_t frame) const { return frame >= durationFrames; }
  // Disables the tween, then runs onComplete and the call-back given to Play.
  void Finish();
};

class FrameLerpAlpha final : public FrameLerpTweener {
 public:
  const char* TypeName() const override;

  float from = 0;
  float to = 0;
  // The widget on the same object, found at creation.
  std::shared_ptr<widgets::Widget> mWidget;

  void Set(float from_, float to_, int32_t duration);
  // The widget's alpha to `from`; nothing without a widget.
  void ResetToBegin() override;

 protected:
  void Awake() override;
  void Update() override;
};

class FrameLerpPosition final : public FrameLerpTweener {
 public:
  const char* TypeName() const override;

  engine::Vector3 from;
  engine::Vector3 to;
  bool isLocal = true;

  void Set(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, int32_t duration);
  // The position to `from` in the tween's own space and the frame count to 0.
  void ResetToBegin() override;

 protected:
  void Update() override;

 private:
  void Place(engine::Vector3 position);
};

class FrameLerpScale final : public FrameLerpTweener {
 public:
  const char* TypeName() const override;

  engine::Vector3 from;
  engine::Vector3 to;

  void Set(float fromX, float fromY, float fromZ, float toX, float toY, float toZ, int32_t duration);
  void ResetToBegin() override;

 protected:
  void Update() override;
};

}  // namespace CS
