#pragma once
// The base of all tweens: a factor that runs from 0 to 1 over `duration` seconds after `delay` (real time
// unless `ignoreTimeScale` is off), once, looping or back and forth, eased by `method`; every step samples
// the eased factor into the tweened value. When a tween played once reaches its end it disables itself and
// runs its finish list (with `current` set to it). Playing it again, after a reset, finishes it again.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "widgets/core/event_delegate.h"
#include "widgets/tweens/easing.h"

namespace widgets {

class Tweener : public engine::WenkBehaviour {
 public:
  enum class Style : int32_t { Once = 0, Loop = 1, PingPong = 2 };
  enum class Direction : int32_t { Reverse = -1, Toggle = 0, Forward = 1 };

  const char* TypeName() const override { return "GlivTweener"; }

  EaseMethod method = EaseMethod::Linear;
  Style style = Style::Once;
  bool steeperCurves = false;
  bool ignoreTimeScale = true;
  float delay = 0;
  float duration = 1;
  int32_t tweenGroup = 0;
  EventDelegateList onFinished;

  // The tween whose finish list is running, null otherwise.
  static Tweener* current();

  float tweenFactor() const { return factor_; }
  void set_tweenFactor(float factor);
  Direction direction() const { return amountPerDelta() < 0 ? Direction::Reverse : Direction::Forward; }
  float amountPerDelta() const;

  void Play(bool forward);
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Toggle();
  // Back to the start of the current direction (the end when playing in reverse), sampled at once.
  void ResetToBeginning();
  void Sample(float factor, bool isFinished);

  virtual void SetStartToCurrentValue() {}
  virtual void SetEndToCurrentValue() {}

  // The object's tween of type T (added when missing), set up to play once over `duration` from now.
  template <typename T>
  static std::shared_ptr<T> Begin(const std::shared_ptr<engine::SceneObject>& object, float duration);

 protected:
  // The eased factor, 0..1 (beyond for bouncing curves), and whether the tween has just finished.
  virtual void OnUpdate(float factor, bool isFinished) = 0;
  void Update() override;
  void OnDisable() override { started_ = false; }

 private:
  void Step(bool advance);

  bool started_ = false;
  double startTime_ = 0;
  float factor_ = 0;
  float sign_ = 1;
};

template <typename T>
std::shared_ptr<T> Tweener::Begin(const std::shared_ptr<engine::SceneObject>& object, float duration) {
  if (!engine::Alive(object)) return nullptr;
  auto tween = object->GetComponent<T>();
  if (!tween) tween = object->AddComponent<T>();
  Tweener& t = *tween;
  t.started_ = false;
  t.duration = duration;
  t.factor_ = 0;
  t.sign_ = 1;
  t.style = Style::Once;
  t.onFinished.clear();
  t.set_enabled(true);
  return tween;
}

}  // namespace widgets
