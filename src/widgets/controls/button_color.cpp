/*
 * Keeps one state and shows it as a colour tween on the target. The input handlers choose a state,
 * SetState stores it, and UpdateColor starts a tween toward that state's colour. Init has to
 * capture the normal colour before the first tween alters the target, so SetState and the default
 * colour's accessors call it first.
 */
#include "widgets/controls/button_color.h"

#include "engine/core/scene_object.h"
#include "engine/render/renderer.h"
#include "widgets/core/widget.h"
#include "widgets/input/event_camera.h"
#include "widgets/tweens/value_tweens.h"

namespace widgets {

std::shared_ptr<engine::SceneObject> ButtonColor::target() const { return tweenTarget ? tweenTarget : gameObject(); }

void ButtonColor::Init() {
  if (initDone_) return;
  // Set before the target is looked up, so the capture is tried once: with no target the colour
  // stays white, and a later call cannot take a tinted colour for the normal one.
  initDone_ = true;
  auto t = target();
  if (!t) return;
  if (auto widget = t->GetComponent<Widget>()) {
    defaultColor_ = widget->color();
  } else if (auto renderer = t->GetComponent<engine::SpriteRenderer>()) {
    defaultColor_ = renderer->color;
  }
}

engine::Color ButtonColor::defaultColor() {
  Init();
  return defaultColor_;
}

void ButtonColor::set_defaultColor(engine::Color color) {
  Init();
  defaultColor_ = color;
  // In another state the new colour is only stored, and shows on the return to Normal.
  if (state_ == State::Normal) UpdateColor(false);
}

engine::Color ButtonColor::ColorOf(State state) {
  switch (state) {
    case State::Hover: return hover;
    case State::Pressed: return pressed;
    case State::Disabled: return disabledColor;
    case State::Normal: break;
  }
  return defaultColor();
}

void ButtonColor::SetState(State state, bool instant) {
  Init();
  if (state_ == state) {
    if (instant) UpdateColor(true);  // settle a transition still running
    return;
  }
  state_ = state;
  UpdateColor(instant);
}

void ButtonColor::UpdateColor(bool instant) {
  auto t = target();
  if (!engine::Alive(t)) return;
  auto tween = TweenColor::Begin(t, duration, ColorOf(state_));
  if (tween && instant) {
    tween->set_value(tween->to);
    tween->set_enabled(false);
  }
}

bool ButtonColor::IsHovered() const {
  auto hovered = EventCamera::hoveredObject();
  return hovered && hovered == gameObject();
}

void ButtonColor::OnEnable() {
  if (!isEnabled()) {
    SetState(State::Disabled, true);
  } else if (initDone_) {
    // OnDisable has left the state at Normal, so this may ask for the state already held; instant
    // makes SetState apply the colour even then.
    SetState(IsHovered() ? State::Hover : State::Normal, true);
  }
}

void ButtonColor::OnDisable() {
  if (!initDone_) return;
  if (auto t = target()) {
    if (auto tween = t->GetComponent<TweenColor>()) {
      tween->set_value(defaultColor_);
      tween->set_enabled(false);
    }
  }
  // Assigned directly, because SetState would begin a new tween on a control that is being
  // disabled.
  state_ = State::Normal;
}

void ButtonColor::OnHover(bool isOver) {
  if (isEnabled()) SetState(isOver ? State::Hover : State::Normal, false);
}

void ButtonColor::OnPress(bool isPressed) {
  if (!isEnabled()) return;
  SetState(isPressed ? State::Pressed : (IsHovered() ? State::Hover : State::Normal), false);
}

void ButtonColor::OnDragOver(const std::shared_ptr<engine::SceneObject>&) {
  // Only the object on which the touch began goes back to Pressed, so a finger dragged across
  // other buttons does not tint them.
  if (isEnabled() && EventCamera::currentTouch() != nullptr &&
      EventCamera::currentTouch()->pressed.lock() == gameObject()) {
    SetState(State::Pressed, false);
  }
}

void ButtonColor::OnDragOut(const std::shared_ptr<engine::SceneObject>&) {
  if (isEnabled()) SetState(State::Normal, false);
}

}  // namespace widgets
