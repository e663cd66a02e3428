#pragma once
// Two behaviours that hold something back for a while after their object appears.
//
// Delay: each ordinary enable hides the object again at once and shows it delayTime seconds later (a
// delayed call of DelayFunc); with runOnce only the first enable does, and the component then removes
// itself.
// AnimationDelay: the object's legacy animation stays disabled for five seconds after creation, then
// plays on and the component removes itself; without an animation it does nothing.
// Main thread.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"

namespace engine {
class Animation;
}

class Delay final : public engine::WenkBehaviour {
 public:
  static constexpr const char* kDelayFunc = "DelayFunc";

  Delay();
  const char* TypeName() const override { return "Delay"; }

  // Shows the object; with runOnce removes this component.
  void DelayFunc();

  bool runOnce = false;
  float delayTime = 1;
  // Reveals in flight: the enable that DelayFunc causes is not an ordinary one.
  int32_t count = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
};

class AnimationDelay final : public engine::WenkBehaviour {
 public:
  static constexpr const char* kDo = "Do";
  static constexpr float kWait = 5;

  AnimationDelay();
  const char* TypeName() const override { return "AnimationDelay"; }

  // Enables the animation and removes this component.
  void Do();

  std::shared_ptr<engine::Animation> animation;

 protected:
  void Awake() override;
};
