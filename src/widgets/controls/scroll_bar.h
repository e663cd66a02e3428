#pragma once
// A scroll bar: a progress bar whose foreground is a handle `barSize` long (0..1 of the bar) placed by the
// value; pressing or dragging moves the value.

#include "widgets/controls/progress_bar.h"

namespace widgets {

class ScrollBar final : public ProgressBar {
 public:
  const char* TypeName() const override { return "GlivScrollBar"; }

  float barSize() const { return barSize_; }
  void set_barSize(float size);

  void ForceUpdate() override;
  void OnPress(bool isPressed) override;
  void OnDrag(engine::Vector2 delta) override;

 private:
  float barSize_ = 1;
};

}  // namespace widgets
