#pragma once
// What a component implements to receive the toolkit's input events for its scene object. The event
// camera calls these on every enabled component of the object under the pointer that implements them.

#include <memory>

#include "engine/core/math.h"
#include "engine/input/input.h"

namespace engine {
class SceneObject;
}

namespace widgets {

class InputHandler {
 public:
  virtual ~InputHandler() = default;

  virtual void OnHover(bool /*isOver*/) {}
  virtual void OnPress(bool /*isPressed*/) {}
  virtual void OnSelect(bool /*selected*/) {}
  virtual void OnClick() {}
  virtual void OnDoubleClick() {}
  virtual void OnDragStart() {}
  // Pointer movement since the last drag event, in screen pixels.
  virtual void OnDrag(engine::Vector2 /*delta*/) {}
  virtual void OnDragOver(const std::shared_ptr<engine::SceneObject>& /*dragged*/) {}
  virtual void OnDragOut(const std::shared_ptr<engine::SceneObject>& /*dragged*/) {}
  virtual void OnDragEnd() {}
  virtual void OnDrop(const std::shared_ptr<engine::SceneObject>& /*dropped*/) {}
  virtual void OnScroll(float /*delta*/) {}
  virtual void OnKey(engine::KeyCode /*key*/) {}
  virtual void OnTooltip(bool /*show*/) {}
  virtual void OnSubmit() {}
};

}  // namespace widgets
