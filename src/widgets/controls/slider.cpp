/*
 * Turns presses and drags into values measured by ScreenToValue.
 */
#include "widgets/controls/slider.h"

#include "widgets/input/event_camera.h"

namespace widgets {

void Slider::OnPress(bool isPressed) {
  const MouseOrTouch* touch = EventCamera::currentTouch();
  if (!enabled() || touch == nullptr) return;
  if (isPressed) {
    set_value(ScreenToValue(touch->pos));
  } else if (onDragFinished) {
    // A release reports the end without moving the value, so the last press or drag decides it.
    onDragFinished();
  }
}

void Slider::OnDrag(engine::Vector2) {
  const MouseOrTouch* touch = EventCamera::currentTouch();
  if (enabled() && touch != nullptr) set_value(ScreenToValue(touch->pos));
}

}  // namespace widgets
