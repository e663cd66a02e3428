/*
 * Shows the handle as a slice of the foreground widget, and moves the value to wherever the
 * pointer presses or drags.
 */
#include "widgets/controls/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "widgets/core/widget.h"
#include "widgets/input/event_camera.h"

namespace widgets {

void ScrollBar::set_barSize(float size) {
  // A NaN or infinite size counts as a full bar; clamp alone would let a NaN through.
  size = std::isfinite(size) ? std::clamp(size, 0.0f, 1.0f) : 1.0f;
  if (size == barSize_) return;
  barSize_ = size;
  ForceUpdate();
}

void ScrollBar::ForceUpdate() {
  if (!foregroundWidget) return;
  const float v = isInverted() ? 1 - value() : value();
  // The handle travels only the room it leaves free: size 0.2 at value 0.5 covers 0.4 to 0.6.
  const float start = v * (1 - barSize_);
  std::array<float, 4> region{0, 0, 1, 1};
  const int axis = isHorizontal() ? 0 : 1;
  region[axis] = start;
  region[axis + 2] = start + barSize_;
  foregroundWidget->set_drawRegion(region);
}

void ScrollBar::OnPress(bool isPressed) {
  const MouseOrTouch* touch = EventCamera::currentTouch();
  if (isPressed && enabled() && touch != nullptr) set_value(ScreenToValue(touch->pos));
}

void ScrollBar::OnDrag(engine::Vector2) {
  const MouseOrTouch* touch = EventCamera::currentTouch();
  if (enabled() && touch != nullptr) set_value(ScreenToValue(touch->pos));
}

}  // namespace widgets
