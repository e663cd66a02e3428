#pragma once
// A slider: a progress bar whose value follows the pointer while it is pressed on or dragged over it.

#include "widgets/controls/progress_bar.h"

namespace widgets {

class Slider final : public ProgressBar {
 public:
  const char* TypeName() const override { return "GlivSlider"; }

  void OnPress(bool isPressed) override;
  void OnDrag(engine::Vector2 delta) override;
};

}  // namespace widgets
