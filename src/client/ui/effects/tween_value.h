#pragma once
// A float tween on the toolkit's tween base: each sample sets `value` between `from` and `to` by the eased
// factor and hands it to the change call-back.

#include <functional>
#include <memory>

#include "engine/core/scene_object.h"
#include "widgets/tweens/tweener.h"

class TweenValue final : public widgets::Tweener {
 public:
  const char* TypeName() const override;

  float from = 0;
  float to = 0;
  // May be empty.
  std::function<void(float)> onChangeValue;
  float value = 0;

  // The object's value tween (added when missing), started without delay from its current value to `to`.
  // A duration of 0 or less (or not a number) samples the end at once and leaves the tween disabled. Null
  // for a missing object.
  static std::shared_ptr<TweenValue> Begin(const std::shared_ptr<engine::SceneObject>& go, float duration, float to);
  static std::shared_ptr<TweenValue> Begin(const std::shared_ptr<engine::SceneObject>& go, float duration, float from,
                                           float to, std::function<void(float)> onChange);

  void SetStartToCurrentValue() override { from = value; }
  void SetEndToCurrentValue() override { to = value; }
  void SetCurrentValueToStart() { value = from; }
  void SetCurrentValueToEnd() { value = to; }

 protected:
  void OnUpdate(float factor, bool isFinished) override;

 private:
  static std::shared_ptr<TweenValue> Prepare(const std::shared_ptr<engine::SceneObject>& go, float duration);
  void EndAtOnceWithoutDuration();
};
