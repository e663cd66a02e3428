/*
 * Keeps an object at a chosen point of a container's rectangle or, with no live container, of a
 * camera's view. UpdatePosition turns the side and offsets into a world position and reports
 * whether it could; Start and Update store that result in placed_, which ends the updates when
 * runOnlyOnce is set.
 */
#include "widgets/layout/anchor.h"

#include <array>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "widgets/core/layout_rect.h"
#include "widgets/core/widget.h"

namespace widgets {
namespace {

// The side's point as fractions of the rectangle (0 left or bottom, 1 right or top).
engine::Vector2 SideFraction(Anchor::Side side) {
  switch (side) {
    case Anchor::Side::BottomLeft: return {0, 0};
    case Anchor::Side::Left: return {0, 0.5f};
    case Anchor::Side::TopLeft: return {0, 1};
    case Anchor::Side::Top: return {0.5f, 1};
    case Anchor::Side::TopRight: return {1, 1};
    case Anchor::Side::Right: return {1, 0.5f};
    case Anchor::Side::BottomRight: return {1, 0};
    case Anchor::Side::Bottom: return {0.5f, 0};
    case Anchor::Side::Center: break;
  }
  return {0.5f, 0.5f};
}

}  // namespace

bool Anchor::UpdatePosition() {
  auto self = transform();
  if (!self) return false;
  // For example, Right with a relativeOffset of (-0.1, 0) gives (0.9, 0.5), a tenth of the width
  // inside the right edge.
  const engine::Vector2 f = SideFraction(side) + relativeOffset;
  engine::Vector3 target;
  if (engine::Alive(container)) {
    // Corners bottom-left, top-left, top-right, bottom-right in world space.
    std::array<engine::Vector3, 4> c;
    if (!AnchorTargetCorners(*container->transform(), nullptr, c)) return false;
    const engine::Vector3 right = c[3] - c[0], up = c[1] - c[0];
    target = c[0] + right * f.x + up * f.y;
    auto widget = container->GetComponent<Widget>();
    if (widget && widget->width() > 0 && widget->height() > 0) {
      // Dividing by the widget's size turns pixels into a share of the edge: 20 on a width of 200
      // moves a tenth along it.
      target = target + right * (pixelOffset.x / static_cast<float>(widget->width())) +
               up * (pixelOffset.y / static_cast<float>(widget->height()));
    }
  } else {
    auto camera = uiCamera ? uiCamera : engine::Camera::main();
    if (!camera || camera->pixelWidth() <= 0 || camera->pixelHeight() <= 0) return false;
    // The object's own depth keeps the converted point at its present distance from the camera.
    const float depth = camera->WorldToViewportPoint(self->position()).z;
    target = camera->ViewportToWorldPoint({f.x + pixelOffset.x / camera->pixelWidth(),
                                           f.y + pixelOffset.y / camera->pixelHeight(), depth});
  }
  // Only x and y are anchored; z stays as it was.
  target.z = self->position().z;
  if (target.x != self->position().x || target.y != self->position().y) self->set_position(target);
  return true;
}

void Anchor::Start() { placed_ = UpdatePosition(); }

void Anchor::Update() {
  // A failed placement leaves placed_ false, so even a run-once anchor retries each update until
  // one succeeds.
  if (runOnlyOnce && placed_) return;
  placed_ = UpdatePosition();
}

}  // namespace widgets
