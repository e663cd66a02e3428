/*
 * Runs a click list behind an enabled test that combines the component's own switch with its
 * object's collider, and lets one button's list run at a time through a shared pointer.
 */
#include "widgets/controls/button.h"

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"

namespace widgets {
namespace {
Button* g_currentButton = nullptr;
}  // namespace

Button* Button::current() { return g_currentButton; }

bool Button::isEnabled() const {
  if (!enabled()) return false;
  auto owner = gameObject();
  auto collider = owner ? owner->GetComponent<engine::Collider>() : nullptr;
  return !collider || collider->enabled();
}

void Button::set_isEnabled(bool value) {
  if (isEnabled() == value) return;
  auto owner = gameObject();
  if (auto collider = owner ? owner->GetComponent<engine::Collider>() : nullptr) {
    collider->set_enabled(value);
    SetState(value ? State::Normal : State::Disabled, false);
  } else {
    set_enabled(value);
  }
}

void Button::OnClick() {
  // A click raised from inside a running click list, even on another button, is ignored.
  if (g_currentButton != nullptr || !isEnabled()) return;
  ExecuteAs(g_currentButton, this, onClick);
}

}  // namespace widgets
