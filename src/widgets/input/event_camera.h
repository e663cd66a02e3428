#pragma once
// The UI's event camera: put next to a camera, it routes the pointer (the mouse and every touch) to the
// object under it — the one with an enabled box collider that the ray meets, on a layer the camera sees,
// inside its panel's clipping, with the highest widget depth — as hover, press and release, select,
// click and double click, drag (start, move, over, out, end, drop), scroll and tooltip events.
// The first enabled event camera handles all pointers once per frame, in its update.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/input/input.h"
#include "widgets/input/event_listener.h"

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

  using GameObject = std::shared_ptr<engine::SceneObject>;
  using KeyStateFunc = std::function<bool(engine::KeyCode)>;
  using AxisFunc = std::function<float(const std::string&)>;
  using AnyKeyFunc = std::function<bool()>;
  using GetMouseFunc = std::function<std::shared_ptr<MouseOrTouch>(int32_t button)>;
  using GetTouchFunc = std::function<std::shared_ptr<MouseOrTouch>(int32_t id, bool createIfMissing)>;
  using RemoveTouchFunc = std::function<void(int32_t id)>;
  using Notification = std::function<void()>;
  // The camera-wide listeners hear the events an object's listener hears.
  using VoidDelegate = EventListener::VoidDelegate;
  using BoolDelegate = EventListener::BoolDelegate;
  using FloatDelegate = EventListener::FloatDelegate;
  using VectorDelegate = EventListener::VectorDelegate;
  using ObjectDelegate = EventListener::ObjectDelegate;
  using KeyCodeDelegate = EventListener::KeyCodeDelegate;
  using MoveDelegate = std::function<void(engine::Vector2 delta)>;
  using TouchCountFunc = std::function<int32_t()>;
  using InputTouchFunc = std::function<engine::Touch(int32_t index)>;

  // Where the pointer last came from: a change raises onSchemeChange.
  enum class ControlScheme : int32_t { Mouse = 0, Touch = 1, Controller = 2 };

  // Replaceable input: each empty one falls back to the engine's input (or the camera's own records).
  static inline KeyStateFunc GetKeyDown, GetKeyUp, GetKey;
  static inline AxisFunc GetAxis;
  static inline AnyKeyFunc GetAnyKeyDown;
  static inline GetMouseFunc GetMouse;
  static inline GetTouchFunc GetTouch;
  static inline RemoveTouchFunc RemoveTouch;
  static inline TouchCountFunc GetInputTouchCount;
  static inline InputTouchFunc GetInputTouch;
  // Raised once per frame of event handling: the screen size changed, custom input may run now, the
  // control scheme changed.
  static inline Notification onScreenResize, onCustomInput, onSchemeChange;
  // Every event the camera sends to an object is also raised here, with that object.
  static inline VoidDelegate onClick, onDoubleClick, onDragStart, onDragEnd, onSubmit;
  static inline BoolDelegate onHover, onPress, onSelect, onTooltip;
  static inline FloatDelegate onScroll;
  static inline VectorDelegate onDrag;
  static inline ObjectDelegate onDragOver, onDragOut, onDrop;
  static inline KeyCodeDelegate onKey;
  static inline MoveDelegate onMouseMove;

  static ControlScheme currentScheme();
  // The pointer records, through the replaceable getters.
  static std::shared_ptr<MouseOrTouch> MouseRecord(int32_t button);
  static std::shared_ptr<MouseOrTouch> TouchRecord(int32_t id, bool createIfMissing);
  static void ForgetTouch(int32_t id);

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
  void ProcessKeys();
  void SetScheme(ControlScheme scheme);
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
