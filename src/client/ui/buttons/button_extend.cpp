/*
 * A state change first takes the rest position if that is still missing, then runs the base
 * button's change, then moves and tints the target. The rest position is taken once, so a later
 * offset cannot become part of it.
 */
#include "client/ui/buttons/button_extend.h"

#include "engine/core/scene_object.h"
#include "widgets/tweens/value_tweens.h"

void ButtonExtend::Start() { TakeRestPosition(); }

void ButtonExtend::TakeRestPosition() {
  if (restTaken_ || !engine::Alive(pressedTarget)) return;
  restTaken_ = true;
  SelfPosition = pressedTarget->localPosition();
  if (auto target = pressedTarget->gameObject()) sprite = target->GetComponent<widgets::Sprite>();
}

void ButtonExtend::SetState(State newState, bool immediate) {
  TakeRestPosition();
  Button::SetState(newState, immediate);
  MoveTarget(newState);
  TintTarget(immediate);
}

void ButtonExtend::MoveTarget(State newState) {
  if (!engine::Alive(pressedTarget)) return;
  switch (newState) {
    case State::Normal:
    case State::Hover: pressedTarget->set_localPosition(SelfPosition); break;
    case State::Pressed:
    // The offset is added to the current position, so pressed followed directly by disabled moves
    // the target twice.
    case State::Disabled: pressedTarget->set_localPosition(pressedTarget->localPosition() + PressedOffsetPosition); break;
  }
}

void ButtonExtend::TintTarget(bool immediate) {
  if (!engine::Alive(sprite)) return;
  auto target = sprite->gameObject();
  if (!target) return;
  // Reads the state the base class has just stored, so the tint has to come after
  // Button::SetState.
  const engine::Color color = state() == State::Pressed    ? pressed
                              : state() == State::Disabled ? disabledColor
                                                           : defaultColor();
  auto tween = widgets::TweenColor::Begin(target, duration, color);
  if (tween && immediate) {
    // An immediate change jumps to the end colour and stops the tween, which would otherwise run
    // on over later frames.
    tween->set_value(tween->to);
    tween->set_enabled(false);
  }
}

void ButtonExtend::OnPress(bool isPressed) { Button::OnPress(isPressed); }
