#pragma once
// A toolkit button that also moves a second object by an offset while it is pressed or disabled, back to
// its rest position when normal or hovered, and tints that object's sprite with the button's state colour.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "widgets/controls/button.h"
#include "widgets/sprites/sprite.h"

class ButtonExtend final : public widgets::Button {
 public:
  const char* TypeName() const override { return "ButtonExtend"; }

  // The target's local offset while pressed or disabled.
  engine::Vector3 PressedOffsetPosition;
  // The target's rest position (its local position at start).
  engine::Vector3 SelfPosition;
  // The object that moves and is tinted.
  std::shared_ptr<engine::Transform> pressedTarget;
  // The target's sprite, taken at start.
  std::shared_ptr<widgets::Sprite> sprite;
  // Kept for its owner; the component never changes it.
  bool _isPressed = false;

  // Every state the toolkit sets on the button: the toolkit's own change, then the target's move and tint.
  void SetState(State state, bool immediate) override;
  void OnPress(bool isPressed) override;

 protected:
  void Start() override;

 private:
  // The rest position is taken once there is a target, at start or at the first state change if that comes
  // earlier (the toolkit sets a state when the button is first enabled, before start).
  void TakeRestPosition();
  void MoveTarget(State state);
  void TintTarget(bool immediate);

  bool restTaken_ = false;
};
