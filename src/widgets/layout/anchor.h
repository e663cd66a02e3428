#pragma once
// Places its object at a side or corner of a container (a widget, panel or any object with world corners),
// or of the screen through a camera when there is no container, moved by a fraction of the container's
// size and by pixels. Runs every frame, or once after it started.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace widgets {

class Anchor final : public engine::WenkBehaviour {
 public:
  enum class Side : int32_t { BottomLeft = 0, Left = 1, TopLeft = 2, Top = 3, TopRight = 4, Right = 5, BottomRight = 6, Bottom = 7, Center = 8 };

  const char* TypeName() const override { return "GlivAnchor"; }

  std::shared_ptr<engine::Camera> uiCamera;        // the screen's camera; the main camera when empty
  std::shared_ptr<engine::SceneObject> container;  // the screen when empty
  Side side = Side::Center;
  bool runOnlyOnce = true;
  engine::Vector2 relativeOffset;  // fractions of the container's width and height
  engine::Vector2 pixelOffset;     // screen pixels (the container's units for a widget)

  // Places the object now; false when there is nothing to place against.
  bool UpdatePosition();

 protected:
  void Start() override;
  void Update() override;

 private:
  bool placed_ = false;
};

}  // namespace widgets
