/*
 * Keeps the enabled toggles in one shared list, which is how Set and GetActiveToggle find the
 * others of a group. A toggle that is disabled leaves the list and no longer counts for its group.
 */
#include "widgets/controls/toggle.h"

#include <algorithm>

#include "widgets/core/widget.h"

namespace widgets {
namespace {
std::vector<Toggle*> g_toggles;
Toggle* g_currentToggle = nullptr;
}  // namespace

Toggle* Toggle::current() { return g_currentToggle; }

Toggle* Toggle::GetActiveToggle(int32_t group) {
  for (Toggle* t : g_toggles) {
    if (t->group == group && t->value_) return t;
  }
  return nullptr;
}

void Toggle::Awake() {
  if (!initialised_) {
    initialised_ = true;
    // Written directly, so neither the validator nor the change list runs for the starting value.
    value_ = startsActive;
    Show();
  }
}

void Toggle::OnEnable() {
  if (std::find(g_toggles.begin(), g_toggles.end(), this) == g_toggles.end()) g_toggles.push_back(this);
}

void Toggle::OnDisable() { std::erase(g_toggles, this); }
void Toggle::OnDestroy() { std::erase(g_toggles, this); }

void Toggle::Show() {
  if (activeSprite) activeSprite->set_alpha(value_ ? 1.0f : 0.0f);
}

void Toggle::Set(bool state, bool notify) {
  if (validator && !validator(state)) return;
  if (state == value_) return;
  if (!state && group != 0 && !optionCanBeNone) {
    // The last toggle on in its group stays on.
    const bool otherOn = std::any_of(g_toggles.begin(), g_toggles.end(),
                                     [&](const Toggle* t) { return t != this && t->group == group && t->value_; });
    if (!otherOn) return;
  }
  // Set before the others go off, so their change lists already see this toggle on.
  value_ = state;
  if (state && group != 0) {
    for (Toggle* t : std::vector<Toggle*>(g_toggles)) {
      if (t != this && t->group == group && t->value_) {
        // Written without Set, so the other toggle's validator is not asked and cannot keep it on.
        t->value_ = false;
        t->Show();
        if (notify) ExecuteAs(g_currentToggle, t, t->onChange);
      }
    }
  }
  Show();
  if (notify) ExecuteAs(g_currentToggle, this, onChange);
}

void Toggle::OnClick() {
  if (enabled()) set_value(!value_);
}

}  // namespace widgets
