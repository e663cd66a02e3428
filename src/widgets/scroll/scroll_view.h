#pragma once
// A scroll view on a clipping panel: the content below the panel moves by drags (forwarded by
// DragScrollView on its cells), glides on with momentum after a release, follows the mouse wheel and its
// scroll bars, and springs back inside the panel's window when it was pulled beyond its ends. Moving the
// content moves the panel's object and shifts its clip offset the other way.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace widgets {

class Panel;
class ProgressBar;

class ScrollView final : public engine::WenkBehaviour {
 public:
  enum class Movement : int32_t { Horizontal = 0, Vertical = 1, Unrestricted = 2, Custom = 3 };
  enum class DragEffect : int32_t { None = 0, Momentum = 1, MomentumAndSpring = 2 };
  enum class ShowCondition : int32_t { Always = 0, OnlyIfNeeded = 1, WhenDragging = 2 };

  const char* TypeName() const override { return "GlivScrollView"; }

  Movement movement = Movement::Horizontal;
  DragEffect dragEffect = DragEffect::MomentumAndSpring;
  bool restrictWithinPanel = true;
  bool disableDragIfFits = false;
  float momentumAmount = 35;
  float scrollWheelFactor = 0.25f;
  engine::Vector2 customMovement{1, 0};
  std::shared_ptr<ProgressBar> horizontalScrollBar;
  std::shared_ptr<ProgressBar> verticalScrollBar;
  ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;
  std::function<void()> onDragStarted;
  std::function<void()> onDragFinished;
  std::function<void()> onStoppedMoving;

  Panel* panel() const;
  bool isDragging() const { return dragging_; }
  engine::Vector3 currentMomentum() const { return momentum_; }
  // The content's rectangle in the panel's space; false when there is no content.
  bool GetBounds(engine::Vector2& min, engine::Vector2& max) const;
  bool shouldMove() const;

  void Press(bool pressed);
  // Moves by the current touch's movement.
  void Drag();
  void Scroll(float delta);
  void MoveRelative(engine::Vector3 offset);
  // Moves the content back inside the window: at once, or with a spring.
  bool RestrictWithinBounds(bool instant);
  // Places the content by fractions of its scrollable extent (0: left/top, 1: right/bottom).
  void SetDragAmount(float x, float y);
  void ResetPosition();
  void UpdateScrollbars(bool recalculateBounds);

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vector3 Axes() const;
  engine::Vector3 ConstrainOffset(engine::Vector2 min, engine::Vector2 max) const;
  void OnScrollBar();

  bool dragging_ = false;
  bool pressed_ = false;
  bool ignoreCallbacks_ = false;
  engine::Vector3 momentum_;
};

}  // namespace widgets
