#pragma once
// A progress bar: a value 0..1 (optionally in steps) shown by how much of its foreground widget is drawn
// and where its thumb sits; every change of the value is reported to the change list. The alpha is the
// alpha of its widgets. Sliders and scroll bars build on it.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "widgets/core/event_delegate.h"
#include "widgets/input/input_handler.h"

namespace engine {
class Transform;
}

namespace widgets {

class Widget;

class ProgressBar : public engine::WenkBehaviour, public InputHandler {
 public:
  enum class FillDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  const char* TypeName() const override { return "GlivProgressBar"; }

  std::shared_ptr<Widget> foregroundWidget;
  std::shared_ptr<Widget> backgroundWidget;
  std::shared_ptr<engine::Transform> thumb;
  FillDirection fillDirection = FillDirection::LeftToRight;
  int32_t numberOfSteps = 0;
  EventDelegateList onChange;
  std::function<void()> onDragFinished;

  // The bar whose change list is running, null otherwise.
  static ProgressBar* current();

  float value() const { return value_; }
  void set_value(float value);
  float alpha() const;
  void set_alpha(float alpha);
  bool isHorizontal() const { return fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft; }
  bool isInverted() const { return fillDirection == FillDirection::RightToLeft || fillDirection == FillDirection::TopToBottom; }

  // Shows the value on the widgets and the thumb.
  virtual void ForceUpdate();

 protected:
  void Start() override { ForceUpdate(); }
  // The value at a screen point, measured across the background (else the foreground) widget.
  float ScreenToValue(engine::Vector2 screen) const;

 private:
  float value_ = 1;
};

}  // namespace widgets
