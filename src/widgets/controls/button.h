#pragma once
// A button: state colours (from ButtonColor) and a click list. Its enabled switch is the box collider on
// its object when there is one (so a disabled button no longer receives input), else the component's own.

#include "widgets/controls/button_color.h"
#include "widgets/core/event_delegate.h"

namespace widgets {

class Button : public ButtonColor {
 public:
  const char* TypeName() const override { return "GlivButton"; }

  EventDelegateList onClick;
  // The button whose click list is running, null otherwise.
  static Button* current();

  bool isEnabled() const override;
  void set_isEnabled(bool enabled) override;

  void OnClick() override;
};

}  // namespace widgets
