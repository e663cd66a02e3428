#pragma once
// The UI's event camera: put next to a camera, it routes the pointer (the mouse and every touch) to the
// object under it — the one with an enabled box collider that the ray meets, on a layer the camera sees,
// inside its panel's clipping, with the highest widget depth — as hover, press and release, select,
// click and double click, drag (start, move, over, out, end, drop), scroll and tooltip events.
// The first enabled event camera handles all pointers once per frame, in its update.

#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace widgets {

class InputHandler;

struct MouseOrTouch {
  int32_t id = -1;  // -1: the mouse; otherwise the finger
  engine::Vector2 pos;
  engine::Vector2 lastPos;
  engine::Vector2 delta;
  engine::Vector2 totalDelta;
  std::weak_ptr<engine::SceneObject> current;  // under the pointer
  std::weak_ptr<engine::SceneObject> pressed;  // where the press began
  std::weak_ptr<engine::SceneObject> last;     // last object a drag was over
  double pressTime = 0;
  double clickTime = -1;
  bool pressStarted = false;
  bool dragStarted = false;
  bool known = false;
};

class EventCamera final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "GlivCamera"; }

  int32_t eventReceiverMask = -1;
  bool useMouse = true;
  bool useTouch = true;
  float mouseDragThreshold = 4;
  float mouseClickThreshold = 10;
  float touchDragThreshold = 40;
  float touchClickThreshold = 40;
  float tooltipDelay = 1;
  static constexpr double kDoubleClickSeconds = 0.25;

  std::shared_ptr<engine::Camera> camera() const;

  struct Hit {
    std::shared_ptr<engine::SceneObject> object;
    engine::Vector3 point;
    int32_t depth = 0;
    EventCamera* eventCamera = nullptr;
  };
  // The object under a screen point, through every event camera from the highest camera depth down.
  static bool Raycast(engine::Vector2 screenPos, Hit& hit);
  // Calls `event` on every enabled component of `target` that handles input; a failure is logged.
  template <typename Event>
  static void Notify(const std::shared_ptr<engine::SceneObject>& target, Event&& event);

  // Enabled event cameras, highest camera depth first.
  static std::vector<EventCamera*> list();
  // The pointer whose event is being handled, null outside event handling.
  static const MouseOrTouch* currentTouch();
  static int32_t currentTouchID();
  // The camera of the event being handled, or the one last set; may be set from outside.
  static std::shared_ptr<engine::Camera> currentCamera();
  static void set_currentCamera(const std::shared_ptr<engine::Camera>& camera);
  static std::shared_ptr<engine::SceneObject> hoveredObject();
  static std::shared_ptr<engine::SceneObject> selectedObject();
  static void ResetStatics();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static void NotifyEach(const std::shared_ptr<engine::SceneObject>& target, void (*call)(InputHandler&, const void*),
                         const void* context);
  void ProcessMouse();
  void ProcessTouches();
  void ProcessTouch(MouseOrTouch& touch, bool pressed, bool released, bool isMouse);
  void ProcessTooltip(MouseOrTouch& mouse);
};

template <typename Event>
void EventCamera::Notify(const std::shared_ptr<engine::SceneObject>& target, Event&& event) {
  NotifyEach(
      target, [](InputHandler& h, const void* ctx) { (*static_cast<const std::remove_reference_t<Event>*>(ctx))(h); },
      &event);
}

}  // namespace widgets
