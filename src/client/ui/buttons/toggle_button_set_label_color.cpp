/*
 * Writes one of two stored looks onto a label. Awake finds the toggle and subscribes to its
 * changes; OnEnable, OnDisable and that subscription lead to Apply, while Keep goes the other way,
 * from the label into the stored values. Both use LookOf to pick the look, and both do nothing
 * without a live label.
 */
#include "client/ui/buttons/toggle_button_set_label_color.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "widgets/core/event_delegate.h"

void ToggleButtonSetLabelColor::Awake() {
  auto owner = gameObject();
  // A live toggle that was set beforehand wins; the parent is asked only when there is none.
  if (!engine::Alive(targetToggle) && owner) {
    if (auto parent = owner->parent()) targetToggle = parent->GetComponent<widgets::Toggle>();
  }
  if (!engine::Alive(targetToggle)) return;
  // Weakly: the toggle may outlive this component.
  std::weak_ptr<ToggleButtonSetLabelColor> self = SharedAs<ToggleButtonSetLabelColor>();
  std::weak_ptr<widgets::Toggle> toggle = targetToggle;
  // A strong pointer to the toggle in here would sit in the toggle's own onChange list and keep it
  // alive.
  widgets::Add(targetToggle->onChange, [self, toggle] {
    auto look = self.lock();
    auto source = toggle.lock();
    if (engine::Alive(look) && source) look->Apply(source->value());
  });
}

void ToggleButtonSetLabelColor::OnEnable() { Apply(true); }
void ToggleButtonSetLabelColor::OnDisable() { Apply(false); }

// The result refers to this component's members instead of copying them, so it must not outlive
// the component. The values are listed in the order in which Look declares its members.
ToggleButtonSetLabelColor::Look ToggleButtonSetLabelColor::LookOf(bool on) {
  if (on) {
    return {enableColor,         enableEffect,           enableEffectColor,         enableApplyGradient,
            enableGradientColorTop, enableGradientColorBottom, enableLabelPosition, enableLabelSize};
  }
  return {disableColor,         disableEffect,           disableEffectColor,         disableApplyGradient,
          disableGradientColorTop, disableGradientColorBottom, disableLabelPosition, disableLabelSize};
}

void ToggleButtonSetLabelColor::Apply(bool on) {
  if (!engine::Alive(targetLabel)) return;
  const Look look = LookOf(on);
  widgets::Label& label = *targetLabel;
  label.set_color(look.color);
  label.set_effectStyle(look.effect);
  label.set_effectColor(look.effectColor);
  label.set_applyGradient(look.applyGradient);
  label.set_gradientTop(look.gradientTop);
  label.set_gradientBottom(look.gradientBottom);
  if (changeLabelPosition) label.transform()->set_localPosition(look.position);
  if (changeLabelSize) label.set_fontSize(look.size);
}

void ToggleButtonSetLabelColor::Keep(bool on) {
  if (!engine::Alive(targetLabel)) return;
  const Look look = LookOf(on);
  const widgets::Label& label = *targetLabel;
  // Although look is const, its members are references, so these lines write into the component's
  // own fields.
  look.color = label.color();
  look.effect = label.effectStyle();
  look.effectColor = label.effectColor();
  look.applyGradient = label.applyGradient();
  look.gradientTop = label.gradientTop();
  look.gradientBottom = label.gradientBottom();
  // Taken even when changeLabelPosition is off. The size is not taken, so a label at 50 leaves a
  // stored 24 as it is.
  look.position = label.transform()->localPosition();
}

void ToggleButtonSetLabelColor::SetCurrentColorAsEnabelColor() { Keep(true); }
void ToggleButtonSetLabelColor::SetCurrentColorAsDisableColor() { Keep(false); }
