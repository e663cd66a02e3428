#pragma once
// Spring motion of a panel's object towards a local position: every frame it moves the fraction
// SpringLerp(strength, real-time delta) of the way there, shifting the panel's clip offset the other way
// so the panel's window stays put while its content scrolls. Near enough (squared distance below 0.01)
// it lands on the target, disables itself and calls onFinished with `current` set to it.

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace widgets {

// The fraction of the way a spring of `strength` covers in `deltaTime` seconds (at most 1 s): the way is
// cut into whole milliseconds, each moving 0.001 × strength of what is left.
float SpringLerp(float strength, float deltaTime);

class SpringPanel : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "GlivSpringPanel"; }

  engine::Vector3 target;
  float strength = 10;
  std::function<void()> onFinished;

  static SpringPanel* current();
  // The object's spring (added when missing) set moving towards `position`.
  static std::shared_ptr<SpringPanel> Begin(const std::shared_ptr<engine::SceneObject>& object, engine::Vector3 position,
                                            float strength);

 protected:
  void Update() override { AdvanceTowardsPosition(); }
  virtual void AdvanceTowardsPosition();
};

}  // namespace widgets
