/*
 * Turns presses, drags, wheel steps and scroll bar changes into movement of a clipped panel. A
 * drag moves the content at once through MoveRelative and also feeds momentum_, which LateUpdate
 * spends frame by frame once the press has ended; the wheel only adds momentum. Content pulled
 * past an end is measured by GetBounds and ConstrainOffset and handed to a SpringPanel on the same
 * object. ignoreCallbacks_ separates the two directions of the scroll bar link, so that writing
 * the bars does not move the content and moving the content from the bars does not write them.
 */
#include "widgets/scroll/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/matrix4x4.h"
#include "widgets/controls/progress_bar.h"
#include "widgets/controls/scroll_bar.h"
#include "widgets/core/panel.h"
#include "widgets/core/widget.h"
#include "widgets/input/event_camera.h"
#include "widgets/scroll/spring_panel.h"

namespace widgets {
namespace {

constexpr float kSpringStrength = 13;

float Length(engine::Vector3 v) { return v.magnitude(); }

}  // namespace

Panel* ScrollView::panel() const {
  auto owner = gameObject();
  auto p = owner ? owner->GetComponent<Panel>() : nullptr;
  return p.get();
}

// The result serves as a factor for drag and wheel movement, but the bounds code only asks whether
// a component is zero. A custom movement of {0.5, 0} therefore halves drags, yet still constrains
// x in full.
engine::Vector3 ScrollView::Axes() const {
  switch (movement) {
    case Movement::Horizontal: return {1, 0, 0};
    case Movement::Vertical: return {0, 1, 0};
    case Movement::Unrestricted: return {1, 1, 0};
    case Movement::Custom: return {customMovement.x, customMovement.y, 0};
  }
  return {1, 0, 0};
}

// Corners go from world space into the panel's own space, where finalClipRegion is compared with
// them. min and max are left untouched when the result is false, so callers must test it first.
bool ScrollView::GetBounds(engine::Vector2& min, engine::Vector2& max) const {
  Panel* p = panel();
  if (p == nullptr || p->cachedTransform() == nullptr) return false;
  const engine::Matrix4x4 toPanel = engine::LocalToWorld(*p->cachedTransform()).InverseAffine();
  bool any = false;
  auto owner = gameObject();
  for (Widget* widget : p->widgets()) {
    // Widgets on the panel's own object are not counted as content.
    if (widget->gameObject() == owner) continue;
    for (const engine::Vector3& corner : widget->worldCorners()) {
      const engine::Vector3 c = toPanel.MultiplyPoint(corner);
      // The first corner seeds both ends; starting from zero would wrongly stretch the rectangle
      // to the origin.
      if (!any) {
        min = max = {c.x, c.y};
        any = true;
      }
      min = {std::min(min.x, c.x), std::min(min.y, c.y)};
      max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
  }
  return any;
}

// One movable axis with content larger than the window is enough. With disableDragIfFits set, a
// view without content refuses to move.
bool ScrollView::shouldMove() const {
  if (!disableDragIfFits) return true;
  Panel* p = panel();
  engine::Vector2 min, max;
  if (p == nullptr || !GetBounds(min, max)) return false;
  const ClipRegion c = p->finalClipRegion();
  const engine::Vector3 axes = Axes();
  return (axes.x != 0 && max.x - min.x > c.width) || (axes.y != 0 && max.y - min.y > c.height);
}

engine::Vector3 ScrollView::ConstrainOffset(engine::Vector2 min, engine::Vector2 max) const {
  const ClipRegion c = panel()->finalClipRegion();
  const float cx0 = c.x - c.width * 0.5f, cx1 = c.x + c.width * 0.5f;
  const float cy0 = c.y - c.height * 0.5f, cy1 = c.y + c.height * 0.5f;
  engine::Vector3 offset;
  if (max.x - min.x <= c.width) {
    offset.x = cx0 - min.x;  // short content sits at the left edge
  } else if (min.x > cx0) {
    offset.x = cx0 - min.x;
  } else if (max.x < cx1) {
    offset.x = cx1 - max.x;
  }
  // Vertically the top edge is tested first because y grows upwards and lists begin at the top.
  // Content taller than the window cannot leave a gap at both ends, so the order of the last two
  // tests does not matter.
  if (max.y - min.y <= c.height) {
    offset.y = cy1 - max.y;  // and at the top
  } else if (max.y < cy1) {
    offset.y = cy1 - max.y;
  } else if (min.y > cy0) {
    offset.y = cy0 - min.y;
  }
  const engine::Vector3 axes = Axes();
  return {axes.x != 0 ? offset.x : 0, axes.y != 0 ? offset.y : 0, 0};
}

// Position and clip offset must change together by opposite amounts: with an offset of 30 in x the
// object moves by +30 and the clip offset by -30. Changing only one would carry the window along
// with the content.
void ScrollView::MoveRelative(engine::Vector3 offset) {
  Panel* p = panel();
  auto t = transform();
  if (p == nullptr || !t) return;
  t->set_localPosition(t->localPosition() + offset);
  const engine::Vector2 clip = p->clipOffset();
  p->set_clipOffset({clip.x - offset.x, clip.y - offset.y});
  UpdateScrollbars(false);
}

bool ScrollView::RestrictWithinBounds(bool instant) {
  Panel* p = panel();
  engine::Vector2 min, max;
  if (p == nullptr || !GetBounds(min, max)) return false;
  const engine::Vector3 offset = ConstrainOffset(min, max);
  // Rests of up to 0.01 count as in place, which keeps rounding errors from starting a spring
  // again and again.
  if (Length(offset) <= 0.01f) return false;
  if (instant) {
    MoveRelative(offset);
    momentum_ = {};
  } else {
    SpringPanel::Begin(gameObject(), transform()->localPosition() + offset, kSpringStrength);
  }
  return true;
}

// A press stops all motion, both glide and spring, so the content holds still under the pointer.
// Presses and releases are ignored while the view is disabled or inactive.
void ScrollView::Press(bool pressed) {
  if (!enabled() || !gameObject()->activeInHierarchy()) return;
  if (pressed) {
    pressed_ = true;
    momentum_ = {};
    if (auto spring = gameObject()->GetComponent<SpringPanel>()) spring->set_enabled(false);
    return;
  }
  pressed_ = false;
  // dragging_ is cleared before the call-back, so isDragging() is already false inside
  // onDragFinished.
  if (dragging_) {
    dragging_ = false;
    if (onDragFinished) onDragFinished();
  }
  // Only a release without noticeable momentum springs back here; otherwise LateUpdate glides on
  // and starts the spring when it finds the content past an end.
  if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring && Length(momentum_) < 0.01f) {
    RestrictWithinBounds(false);
  }
}

void ScrollView::Drag() {
  const MouseOrTouch* touch = EventCamera::currentTouch();
  auto cam = EventCamera::currentCamera();
  Panel* p = panel();
  if (!pressed_ || touch == nullptr || !cam || p == nullptr || !shouldMove()) return;
  // The drag starts with the first movement that passes the checks above, not with the press, so a
  // plain click raises neither drag call-back.
  if (!dragging_) {
    dragging_ = true;
    if (onDragStarted) onDragStarted();
  }
  // The pointer's movement as a movement in the content's parent space.
  const engine::Vector3 now = cam->ScreenToWorldPoint({touch->pos.x, touch->pos.y, 0});
  // Both pointer positions take the same path through camera and parent, so their difference is a
  // movement in the space localPosition uses, whatever the zoom or the parent's scale.
  const engine::Vector3 before = cam->ScreenToWorldPoint({touch->pos.x - touch->delta.x, touch->pos.y - touch->delta.y, 0});
  auto parent = transform()->parent();
  const engine::Matrix4x4 toParent = parent ? engine::LocalToWorld(*parent).InverseAffine() : engine::Matrix4x4{};
  engine::Vector3 offset = toParent.MultiplyPoint(now) - toParent.MultiplyPoint(before);
  const engine::Vector3 axes = Axes();
  offset = {offset.x * axes.x, offset.y * axes.y, 0};
  // The weights 0.33 and 0.67 add up to 1, so old momentum is kept whole and each drag step adds
  // to it. With momentumAmount 35, an offset of 10 adds 10 * 0.35 * 0.67 = 2.345.
  if (dragEffect != DragEffect::None) momentum_ = momentum_ * 0.33f + (momentum_ + offset * (0.01f * momentumAmount)) * 0.67f;
  MoveRelative(offset);
}

// Nothing moves here; LateUpdate turns the added momentum into movement. With the default factor
// 0.25 a delta of 1 adds 0.25 * 20 = 5 along the axis, and quick steps add up.
void ScrollView::Scroll(float delta) {
  if (!enabled() || !gameObject()->activeInHierarchy() || scrollWheelFactor == 0) return;
  // A running spring would pull against the wheel, so it is switched off first.
  if (auto spring = gameObject()->GetComponent<SpringPanel>()) spring->set_enabled(false);
  const engine::Vector3 axes = Axes();
  // Wheel up shows what is above (vertical) or to the left (horizontal).
  momentum_ = momentum_ + engine::Vector3{axes.x * delta, -axes.y * delta, 0} * (scrollWheelFactor * 20.0f);
}

void ScrollView::LateUpdate() {
  if (pressed_ || Length(momentum_) <= 0) return;
  // Unscaled time keeps the glide going when the game's time scale is changed or zero.
  const float dt = world()->time().unscaledDeltaTime;
  // A frame of 1/60 s moves a tenth of the momentum and then keeps 90% of it: 5 moves the content
  // by 0.5 and becomes 4.5. The step is capped at that tenth for longer frames, while the decay
  // follows the real time, so a hitch cannot throw the content far.
  MoveRelative(momentum_ * std::min(1.0f, dt * 60.0f) * 0.1f);
  momentum_ = momentum_ * std::pow(0.9f, dt * 60.0f);
  if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
    engine::Vector2 min, max;
    if (GetBounds(min, max) && Length(ConstrainOffset(min, max)) > 0.01f) {
      // The spring takes over from here; leftover momentum would move the content against it in
      // the next frame.
      momentum_ = {};
      RestrictWithinBounds(false);
    }
  }
  // This also holds right after the hand-over above, so onStoppedMoving then fires while the
  // spring is only starting.
  if (Length(momentum_) < 0.01f) {
    momentum_ = {};
    if (onStoppedMoving) onStoppedMoving();
  }
}

// Example: content at -100..500 and a window at -200..200 leave 200 to spare. x = 0.5 puts the
// window's left edge at content position 0, so the offset is -200 and the content ends at
// -300..300, centred. Content that fits has nothing to spare and goes to the left and top for any
// fraction.
void ScrollView::SetDragAmount(float x, float y) {
  Panel* p = panel();
  engine::Vector2 min, max;
  if (p == nullptr || !GetBounds(min, max)) return;
  const ClipRegion c = p->finalClipRegion();
  x = std::clamp(x, 0.0f, 1.0f);
  y = std::clamp(y, 0.0f, 1.0f);
  const float spareX = std::max(0.0f, (max.x - min.x) - c.width);
  const float spareY = std::max(0.0f, (max.y - min.y) - c.height);
  // Where the window's left and top edges should be.
  const float left = min.x + spareX * x;
  const float top = max.y - spareY * y;
  const engine::Vector3 axes = Axes();
  const engine::Vector3 offset{axes.x != 0 ? (c.x - c.width * 0.5f) - left : 0, axes.y != 0 ? (c.y + c.height * 0.5f) - top : 0, 0};
  // MoveRelative calls UpdateScrollbars, which returns at once under this flag, so a bar the user
  // is moving is not written back to.
  ignoreCallbacks_ = true;
  MoveRelative(offset);
  ignoreCallbacks_ = false;
}

void ScrollView::ResetPosition() {
  SetDragAmount(0, 0);
  momentum_ = {};
}

void ScrollView::UpdateScrollbars(bool) {
  if (ignoreCallbacks_) return;
  Panel* p = panel();
  engine::Vector2 min, max;
  if (p == nullptr || !GetBounds(min, max)) return;
  const ClipRegion c = p->finalClipRegion();
  // Setting a bar's value may raise its onChange, which leads to OnScrollBar; the flag stops that
  // from moving the content again.
  ignoreCallbacks_ = true;
  auto update = [&](ProgressBar* bar, float contentMin, float contentMax, float viewMin, float viewMax, bool fromTop) {
    if (bar == nullptr) return;
    const float content = contentMax - contentMin, view = viewMax - viewMin;
    const float spare = content - view;
    float value = 0;
    // The vertical value counts from the top. Content at -500..100 seen through -400..0 has 200 to
    // spare and 100 hidden above, so the value is 0.5 and the bar size 400 / 600.
    if (spare > 0) value = fromTop ? (contentMax - viewMax) / spare : (viewMin - contentMin) / spare;
    bar->set_value(value);
    if (auto* scrollBar = dynamic_cast<ScrollBar*>(bar)) scrollBar->set_barSize(content > 0 ? std::min(1.0f, view / content) : 1.0f);
    // Half a unit of tolerance keeps a bar from showing for content that fits but for rounding.
    const bool needed = spare > 0.5f;
    float alpha = 1;
    if (showScrollBars == ShowCondition::OnlyIfNeeded) alpha = needed ? 1.0f : 0.0f;
    if (showScrollBars == ShowCondition::WhenDragging) alpha = needed && dragging_ ? 1.0f : 0.0f;
    bar->set_alpha(alpha);
  };
  update(horizontalScrollBar.get(), min.x, max.x, c.x - c.width * 0.5f, c.x + c.width * 0.5f, false);
  update(verticalScrollBar.get(), min.y, max.y, c.y - c.height * 0.5f, c.y + c.height * 0.5f, true);
  ignoreCallbacks_ = false;
}

// Both axes are placed together; a missing bar counts as 0, which means left or top.
void ScrollView::OnScrollBar() {
  if (ignoreCallbacks_) return;
  const float x = horizontalScrollBar ? horizontalScrollBar->value() : 0;
  const float y = verticalScrollBar ? verticalScrollBar->value() : 0;
  SetDragAmount(x, y);
}

// The listeners hold the view weakly, so a bar does not keep it in memory, and the Alive test
// covers a view that is destroyed but still referenced elsewhere.
void ScrollView::Start() {
  auto self = std::weak_ptr<ScrollView>(SharedAs<ScrollView>());
  auto listen = [&](ProgressBar* bar) {
    if (bar == nullptr) return;
    Add(bar->onChange, [self] {
      if (auto sv = self.lock(); engine::Alive(sv)) sv->OnScrollBar();
    });
  };
  listen(horizontalScrollBar.get());
  listen(verticalScrollBar.get());
  UpdateScrollbars(true);
}

}  // namespace widgets
