/*
 * Holds a value from 0 to 1, draws it and reports its changes. set_value limits and stores the
 * value, ForceUpdate redraws the fill and moves the thumb, and the change list runs last, so
 * callbacks find the bar already redrawn. ScreenToValue works the other way, from a screen point
 * to a value, and stores nothing.
 */
#include "widgets/controls/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/matrix4x4.h"
#include "widgets/core/widget.h"
#include "widgets/input/event_camera.h"
#include "widgets/sprites/basic_sprite.h"

namespace widgets {
namespace {
ProgressBar* g_currentProgressBar = nullptr;
}  // namespace

ProgressBar* ProgressBar::current() { return g_currentProgressBar; }

void ProgressBar::set_value(float value) {
  // Clamp would let NaN through, and NaN never equals the stored value, so each such call would
  // report a change. Infinity also becomes 0, not 1.
  if (!std::isfinite(value)) value = 0;
  value = std::clamp(value, 0.0f, 1.0f);
  // A single step is left out because the divisor would be 0. With 3 steps, 0.6 * 2 = 1.2 rounds
  // to 1 and gives 0.5.
  if (numberOfSteps > 1) value = std::round(value * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  if (value == value_) return;
  value_ = value;
  ForceUpdate();
  ExecuteAs(g_currentProgressBar, this, onChange);
}

float ProgressBar::alpha() const {
  if (foregroundWidget) return foregroundWidget->alpha();
  if (backgroundWidget) return backgroundWidget->alpha();
  return 1;
}

void ProgressBar::set_alpha(float alpha) {
  if (foregroundWidget) foregroundWidget->set_alpha(alpha);
  if (backgroundWidget) backgroundWidget->set_alpha(alpha);
}

void ProgressBar::ForceUpdate() {
  if (foregroundWidget) {
    auto* sprite = dynamic_cast<BasicSprite*>(foregroundWidget.get());
    if (sprite != nullptr && sprite->type() == BasicSprite::Type::Filled) {
      sprite->set_fillDirection(isHorizontal() ? BasicSprite::FillDirection::Horizontal : BasicSprite::FillDirection::Vertical);
      sprite->set_invert(isInverted());
      sprite->set_fillAmount(value_);
    } else {
      std::array<float, 4> region{0, 0, 1, 1};
      const int axis = isHorizontal() ? 0 : 1;
      // An inverted bar moves the near edge instead of the far one: at 0.25, a horizontal bar
      // keeps {0.75, 0, 1, 1} when inverted and {0, 0, 0.25, 1} otherwise.
      if (isInverted()) region[axis] = 1 - value_;
      else region[axis + 2] = value_;
      foregroundWidget->set_drawRegion(region);
    }
  }
  if (thumb) {
    Widget* along = backgroundWidget ? backgroundWidget.get() : foregroundWidget.get();
    if (along != nullptr) {
      const auto c = along->worldCorners();  // bottom-left, top-left, top-right, bottom-right
      const float t = isInverted() ? 1 - value_ : value_;
      engine::Vector3 p;
      if (isHorizontal()) {
        const engine::Vector3 left = (c[0] + c[1]) * 0.5f, right = (c[2] + c[3]) * 0.5f;
        p = left + (right - left) * t;
      } else {
        const engine::Vector3 bottom = (c[0] + c[3]) * 0.5f, top = (c[1] + c[2]) * 0.5f;
        p = bottom + (top - bottom) * t;
      }
      thumb->set_position(p);
    }
  }
}

float ProgressBar::ScreenToValue(engine::Vector2 screen) const {
  Widget* along = backgroundWidget ? backgroundWidget.get() : foregroundWidget.get();
  auto cam = EventCamera::currentCamera();
  // With nothing to measure against, the current value comes back, so assigning the result changes
  // nothing.
  if (along == nullptr || !cam || along->cachedTransform() == nullptr) return value_;
  const engine::Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // In the widget's own space the fraction stays right when the bar is moved, scaled or rotated.
  const engine::Vector3 local = engine::LocalToWorld(*along->cachedTransform()).InverseAffine().MultiplyPoint(world);
  const auto r = along->localRect();
  // An extent below one unit counts as one, which avoids a division by zero on an empty widget.
  float t = isHorizontal() ? (local.x - r[0]) / std::max(1.0f, r[2] - r[0]) : (local.y - r[1]) / std::max(1.0f, r[3] - r[1]);
  if (isInverted()) t = 1 - t;
  return std::clamp(t, 0.0f, 1.0f);
}

}  // namespace widgets
