#pragma once
// A toggle: an on/off value flipped by a click, shown by the alpha of its active widget, reported to its
// change list. Toggles of one group (other than 0) are exclusive: switching one on switches the others
// off, and the last one on stays on unless `optionCanBeNone`.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "widgets/core/event_delegate.h"
#include "widgets/input/input_handler.h"

namespace widgets {

class Widget;

class Toggle final : public engine::WenkBehaviour, public InputHandler {
 public:
  const char* TypeName() const override { return "GlivToggle"; }

  int32_t group = 0;
  std::shared_ptr<Widget> activeSprite;
  bool startsActive = false;
  bool optionCanBeNone = false;
  EventDelegateList onChange;
  // Asked before a change; false refuses it.
  std::function<bool(bool)> validator;

  static Toggle* current();
  // The toggle of the group that is on, null when none.
  static Toggle* GetActiveToggle(int32_t group);

  bool value() const { return value_; }
  void set_value(bool state) { Set(state, true); }
  void Set(bool state, bool notify = true);

  void OnClick() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Show();

  bool value_ = false;
  bool initialised_ = false;
};

}  // namespace widgets
