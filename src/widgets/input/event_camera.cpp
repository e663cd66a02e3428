/*
 * Turns a frame's pointer, touches and keys into events on scene objects and on camera-wide
 * listeners. Update does its work once per world frame, for whichever event camera comes first,
 * and handles touches, mouse, keys and the custom input hook in that order. A pointer is cast
 * against box colliders to find the object under it, and ProcessTouch carries its record through
 * press, drag and release. Records, hover, selection and click history are globals shared by the
 * event cameras; hooks such as GetMouse and GetTouch can replace the built-in sources. Handlers
 * run synchronously and may change the scene.
 */
#include "widgets/input/event_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/screen.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/engine_log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/matrix4x4.h"
#include "widgets/core/panel.h"
#include "widgets/core/widget.h"
#include "widgets/input/input_handler.h"

namespace widgets {
namespace {

// Enabled event cameras in the order they were enabled; the pointers are not owned, and OnDisable
// removes them.
std::vector<EventCamera*> g_cameras;
std::shared_ptr<MouseOrTouch> g_mouse = std::make_shared<MouseOrTouch>();
std::map<int32_t, std::shared_ptr<MouseOrTouch>> g_touches;
EventCamera::ControlScheme g_scheme = EventCamera::ControlScheme::Mouse;
engine::Vector2 g_screenSize;
// Set just while one pointer's events are being sent, and null otherwise.
const MouseOrTouch* g_currentTouch = nullptr;
// These links are weak so that static state does not keep destroyed cameras or objects in memory.
std::weak_ptr<engine::Camera> g_currentCamera;
std::weak_ptr<engine::SceneObject> g_hovered;
std::weak_ptr<engine::SceneObject> g_selected;
std::weak_ptr<engine::SceneObject> g_lastClicked;
double g_hoverSince = 0;
bool g_tooltipShown = false;
const engine::World* g_processedWorld = nullptr;
int64_t g_processedFrame = -1;

// A camera-wide listener; its failure is logged like a handler's.
template <typename Fn, typename... Args>
void Raise(const Fn& listener, Args&&... args) {
  // A throwing listener must not stop the rest of the frame's input, so a standard exception ends
  // here.
  if (!listener) return;
  try {
    listener(std::forward<Args>(args)...);
  } catch (const std::exception& e) {
    engine::EngineLog::Exception(e.what());
  }
}

// An event to the object's handlers and the camera-wide listener, when there is an object.
template <typename Event, typename Fn, typename... Args>
void Send(const std::shared_ptr<engine::SceneObject>& target, Event&& event, const Fn& listener, Args&&... args) {
  // Handlers on the object come first. One of them may destroy it, so the target is checked before
  // the listener gets it.
  EventCamera::Notify(target, std::forward<Event>(event));
  if (engine::Alive(target)) Raise(listener, target, std::forward<Args>(args)...);
}

float Magnitude(engine::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

int32_t RaycastDepthOf(const engine::SceneObject& object) {
  // A widget on the object itself decides; otherwise the highest widget below it does, so a bare
  // collider over labels at 1003 and 1007 counts as 1007. No widget at all gives 0.
  if (auto widget = object.GetComponent<Widget>()) return widget->raycastDepth();
  int32_t best = std::numeric_limits<int32_t>::min();
  for (const auto& widget : object.GetComponentsInChildren<Widget>()) best = std::max(best, widget->raycastDepth());
  return best == std::numeric_limits<int32_t>::min() ? 0 : best;
}

bool InsidePanelClip(const engine::SceneObject& object, engine::Vector3 worldPoint) {
  Panel* panel = Panel::Find(object);
  if (panel == nullptr || !panel->hasClipping() || panel->cachedTransform() == nullptr) return true;
  const engine::Vector3 local = engine::LocalToWorld(*panel->cachedTransform()).InverseAffine().MultiplyPoint(worldPoint);
  const ClipRegion c = panel->finalClipRegion();
  // The region holds a centre and a size, hence half extents: centre 10 and width 200 accept -90
  // to 110, edges included.
  return std::fabs(local.x - c.x) <= c.width * 0.5f && std::fabs(local.y - c.y) <= c.height * 0.5f;
}

double Now() {
  engine::World* world = engine::World::TryCurrent();
  return world != nullptr ? world->realtimeSinceStartup() : 0;
}

}  // namespace

std::shared_ptr<engine::Camera> EventCamera::camera() const {
  auto owner = gameObject();
  return owner ? owner->GetComponent<engine::Camera>() : nullptr;
}

std::vector<EventCamera*> EventCamera::list() {
  // Sorts a copy by camera depth, highest first, and leaves g_cameras in enabling order; the
  // stable sort keeps that order for equal depths. An event camera without a camera counts as
  // depth 0.
  std::vector<EventCamera*> cameras = g_cameras;
  std::stable_sort(cameras.begin(), cameras.end(), [](const EventCamera* a, const EventCamera* b) {
    auto ca = a->camera(), cb = b->camera();
    return (ca ? ca->depth : 0) > (cb ? cb->depth : 0);
  });
  return cameras;
}

const MouseOrTouch* EventCamera::currentTouch() { return g_currentTouch; }
int32_t EventCamera::currentTouchID() { return g_currentTouch != nullptr ? g_currentTouch->id : -100; }
std::shared_ptr<engine::Camera> EventCamera::currentCamera() { return g_currentCamera.lock(); }
void EventCamera::set_currentCamera(const std::shared_ptr<engine::Camera>& camera) { g_currentCamera = camera; }
std::shared_ptr<engine::SceneObject> EventCamera::hoveredObject() { return g_hovered.lock(); }
std::shared_ptr<engine::SceneObject> EventCamera::selectedObject() { return g_selected.lock(); }

EventCamera::ControlScheme EventCamera::currentScheme() { return g_scheme; }

std::shared_ptr<MouseOrTouch> EventCamera::MouseRecord(int32_t button) {
  // A set hook replaces the built-in record altogether; without one, buttons other than 0 have
  // none.
  if (GetMouse) return GetMouse(button);
  return button == 0 ? g_mouse : nullptr;
}

std::shared_ptr<MouseOrTouch> EventCamera::TouchRecord(int32_t id, bool createIfMissing) {
  if (GetTouch) return GetTouch(id, createIfMissing);
  auto it = g_touches.find(id);
  if (it != g_touches.end()) return it->second;
  if (!createIfMissing) return nullptr;
  auto record = std::make_shared<MouseOrTouch>();
  record->id = id;
  g_touches.emplace(id, record);
  return record;
}

void EventCamera::ForgetTouch(int32_t id) {
  if (RemoveTouch) RemoveTouch(id);
  else g_touches.erase(id);
}

void EventCamera::ResetStatics() {
  g_cameras.clear();
  g_mouse = std::make_shared<MouseOrTouch>();
  g_touches.clear();
  g_scheme = ControlScheme::Mouse;
  // A zero size makes the next Update take its reading as the first one and not report a resize.
  g_screenSize = {};
  GetKeyDown = GetKeyUp = GetKey = nullptr;
  GetAxis = nullptr;
  GetAnyKeyDown = nullptr;
  GetMouse = nullptr;
  GetTouch = nullptr;
  RemoveTouch = nullptr;
  GetInputTouchCount = nullptr;
  GetInputTouch = nullptr;
  onScreenResize = onCustomInput = onSchemeChange = nullptr;
  onClick = onDoubleClick = onDragStart = onDragEnd = onSubmit = nullptr;
  onHover = onPress = onSelect = onTooltip = nullptr;
  onScroll = nullptr;
  onDrag = nullptr;
  onDragOver = onDragOut = onDrop = nullptr;
  onKey = nullptr;
  onMouseMove = nullptr;
  g_currentTouch = nullptr;
  g_currentCamera.reset();
  g_hovered.reset();
  g_selected.reset();
  g_lastClicked.reset();
  g_hoverSince = 0;
  g_tooltipShown = false;
  g_processedWorld = nullptr;
  g_processedFrame = -1;
}

void EventCamera::OnEnable() {
  if (std::find(g_cameras.begin(), g_cameras.end(), this) == g_cameras.end()) g_cameras.push_back(this);
  if (!g_currentCamera.lock()) g_currentCamera = camera();
}

void EventCamera::OnDisable() { std::erase(g_cameras, this); }

// Cameras are tried from the highest depth down, and the first with a hit ends the search, so an
// object under a lower camera loses whatever its own depth. Within one camera the highest raycast
// depth wins. On a miss, hit keeps what the caller put in.
bool EventCamera::Raycast(engine::Vector2 screenPos, Hit& hit) {
  engine::World* world = engine::World::TryCurrent();
  if (world == nullptr) return false;
  const auto colliders = world->FindObjectsOfType<engine::BoxCollider>();
  for (EventCamera* eventCamera : list()) {
    auto cam = eventCamera->camera();
    if (!cam || !cam->enabled()) continue;
    const engine::Rect r = cam->pixelRect();
    if (screenPos.x < r.x || screenPos.y < r.y || screenPos.x > r.xMax() || screenPos.y > r.yMax()) continue;
    const engine::Ray ray = cam->ScreenPointToRay({screenPos.x, screenPos.y, 0});
    bool found = false;
    for (const auto& collider : colliders) {
      if (!collider->enabled()) continue;
      auto owner = collider->gameObject();
      if (!owner || !owner->activeInHierarchy()) continue;
      const int32_t layer = owner->layer();
      // The camera must draw the layer and the event camera must accept it; layer 5 tests the mask
      // value 32.
      if (!cam->CullsLayer(layer) || (eventCamera->eventReceiverMask & (1 << layer)) == 0) continue;
      const engine::Matrix4x4 toWorld = engine::LocalToWorld(*owner->transform());
      float distance = 0;
      if (!engine::Physics::IntersectBox(*collider, toWorld.InverseAffine(), ray, distance)) continue;
      const engine::Vector3 point = ray.origin + ray.direction * distance;
      if (!InsidePanelClip(*owner, point)) continue;
      if (auto widget = owner->GetComponent<Widget>(); widget && widget->hitCheck && !widget->hitCheck(point)) continue;
      const int32_t depth = RaycastDepthOf(*owner);
      // Distance from the camera plays no part, and equal depths keep the collider found first.
      // Testing found first keeps a depth left in hit by the caller from counting.
      if (!found || depth > hit.depth) {
        hit = Hit{owner, point, depth, eventCamera};
        found = true;
      }
    }
    if (found) return true;
  }
  return false;
}

void EventCamera::NotifyEach(const std::shared_ptr<engine::SceneObject>& target, void (*call)(InputHandler&, const void*),
                             const void* context) {
  if (!engine::Alive(target) || !target->activeInHierarchy()) return;
  const auto components = target->components();  // a handler may add or remove components
  for (const auto& component : components) {
    // The copied list can still hold components that an earlier handler destroyed.
    if (component->destroyed()) continue;
    auto* handler = dynamic_cast<InputHandler*>(component.get());
    if (handler == nullptr) continue;
    if (auto* behaviour = dynamic_cast<engine::Behaviour*>(component.get()); behaviour != nullptr && !behaviour->enabled()) {
      continue;
    }
    try {
      call(*handler, context);
    } catch (const std::exception& e) {
      engine::EngineLog::Exception(e.what());
    }
    // A handler that deactivates the object ends the round for the handlers after it.
    if (!target->activeInHierarchy()) return;
  }
}

void EventCamera::Update() {
  const engine::World* w = world();
  // Several event cameras may get this call in a frame, but the first does the work for all. The
  // world is compared too because another world can have the same frame index.
  if (w == nullptr || (w == g_processedWorld && w->frameIndex() == g_processedFrame)) return;
  g_processedWorld = w;
  g_processedFrame = w->frameIndex();
  const engine::Screen& display = world()->screen();
  const engine::Vector2 screen{static_cast<float>(display.width()), static_cast<float>(display.height())};
  if (screen.x != g_screenSize.x || screen.y != g_screenSize.y) {
    const bool first = g_screenSize.x == 0 && g_screenSize.y == 0;
    g_screenSize = screen;
    if (!first) Raise(onScreenResize);
  }
  if (useTouch) ProcessTouches();
  if (useMouse) ProcessMouse();
  ProcessKeys();
  Raise(onCustomInput);
}

void EventCamera::SetScheme(ControlScheme scheme) {
  if (scheme == g_scheme) return;
  g_scheme = scheme;
  Raise(onSchemeChange);
}

// Keys go to the selected object: Return submits, and every key pressed this frame is sent as a key.
void EventCamera::ProcessKeys() {
  engine::Input& input = world()->input();
  if (GetAnyKeyDown ? !GetAnyKeyDown() : !input.anyKeyDown()) return;
  // Locked once, so a submit handler that moves the selection does not redirect the keys after it.
  auto selected = g_selected.lock();
  static constexpr engine::KeyCode kKeys[] = {engine::KeyCode::Return, engine::KeyCode::Escape, engine::KeyCode::Space};
  for (engine::KeyCode key : kKeys) {
    if (!(GetKeyDown ? GetKeyDown(key) : input.GetKeyDown(key))) continue;
    SetScheme(ControlScheme::Controller);
    if (key == engine::KeyCode::Return) Send(selected, [](InputHandler& h) { h.OnSubmit(); }, onSubmit);
    Send(selected, [key](InputHandler& h) { h.OnKey(key); }, onKey, key);
  }
}

void EventCamera::ProcessMouse() {
  engine::Input& input = world()->input();
  const std::shared_ptr<MouseOrTouch> record = MouseRecord(0);
  if (!record) return;
  MouseOrTouch& mouse = *record;
  const engine::Vector3 p = input.mousePosition();
  const engine::Vector2 pos{p.x, p.y};
  // Without an earlier position the delta is zero, so the first frame does not look like a jump
  // across the screen.
  mouse.delta = mouse.known ? pos - mouse.lastPos : engine::Vector2{};
  mouse.known = true;
  mouse.pos = pos;
  mouse.lastPos = pos;
  Hit hit;
  mouse.current = Raycast(pos, hit) ? hit.object : nullptr;
  if (hit.eventCamera != nullptr) g_currentCamera = hit.eventCamera->camera();

  g_currentTouch = &mouse;
  const bool pressed = input.GetMouseButtonDown(0), released = input.GetMouseButtonUp(0);
  if (pressed || mouse.delta.x != 0 || mouse.delta.y != 0) SetScheme(ControlScheme::Mouse);
  if (mouse.delta.x != 0 || mouse.delta.y != 0) Raise(onMouseMove, mouse.delta);
  auto current = mouse.current.lock();
  // Hover is frozen while the button is held; ProcessTouch moves it on at release. The tooltip is
  // withdrawn before its object hears that the hover ended, and this runs before press handling so
  // that a pressed object has already been told of the hover.
  if (!mouse.pressStarted) {
    auto hovered = g_hovered.lock();
    if (hovered != current) {
      if (g_tooltipShown) Send(hovered, [](InputHandler& h) { h.OnTooltip(false); }, onTooltip, false);
      g_tooltipShown = false;
      Send(hovered, [](InputHandler& h) { h.OnHover(false); }, onHover, false);
      g_hovered = current;
      g_hoverSince = Now();
      Send(current, [](InputHandler& h) { h.OnHover(true); }, onHover, true);
    }
  }
  ProcessTouch(mouse, pressed, released, true);
  ProcessTooltip(mouse);
  const float scroll = GetAxis ? GetAxis("Mouse ScrollWheel") : input.GetAxis("Mouse ScrollWheel");
  if (scroll != 0) Send(g_hovered.lock(), [scroll](InputHandler& h) { h.OnScroll(scroll); }, onScroll, scroll);
  g_currentTouch = nullptr;
}

void EventCamera::ProcessTooltip(MouseOrTouch& mouse) {
  // Movement or a held button restarts the waiting time, so tooltipDelay measures rest over the
  // hovered object.
  if (Magnitude(mouse.delta) > 0 || mouse.pressStarted) {
    g_hoverSince = Now();
    if (g_tooltipShown) Send(g_hovered.lock(), [](InputHandler& h) { h.OnTooltip(false); }, onTooltip, false);
    g_tooltipShown = false;
    return;
  }
  if (!g_tooltipShown && g_hovered.lock() && Now() - g_hoverSince >= tooltipDelay) {
    g_tooltipShown = true;
    Send(g_hovered.lock(), [](InputHandler& h) { h.OnTooltip(true); }, onTooltip, true);
  }
}

void EventCamera::ProcessTouches() {
  engine::Input& input = world()->input();
  const int32_t count = GetInputTouchCount ? GetInputTouchCount() : input.touchCount();
  if (count > 0) SetScheme(ControlScheme::Touch);
  for (int32_t i = 0; i < count; ++i) {
    const engine::Touch touch = GetInputTouch ? GetInputTouch(i) : input.GetTouch(i);
    const std::shared_ptr<MouseOrTouch> record = TouchRecord(touch.fingerId, true);
    if (!record) continue;
    MouseOrTouch& t = *record;
    t.id = touch.fingerId;
    t.delta = t.known ? touch.position - t.lastPos : engine::Vector2{};
    t.known = true;
    t.pos = touch.position;
    t.lastPos = touch.position;
    Hit hit;
    t.current = Raycast(t.pos, hit) ? hit.object : nullptr;
    if (hit.eventCamera != nullptr) g_currentCamera = hit.eventCamera->camera();
    const bool pressed = touch.phase == engine::TouchPhase::Began;
    const bool released = touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
    g_currentTouch = &t;
    ProcessTouch(t, pressed, released, false);
    g_currentTouch = nullptr;
    // Dropped after its last events, so a built-in record for a reused finger id starts without an
    // old position.
    if (released) ForgetTouch(touch.fingerId);
  }
}

// Moves one pointer record through its states. The press branch remembers the object and moves the
// selection, later movement adds up until a drag starts, and release settles drag, press, drop,
// click and hover in that order. Release is tested separately from press, so a tap that begins and
// ends in one frame runs both parts.
void EventCamera::ProcessTouch(MouseOrTouch& t, bool pressed, bool released, bool isMouse) {
  const float dragThreshold = isMouse ? mouseDragThreshold : touchDragThreshold;
  const float clickThreshold = isMouse ? mouseClickThreshold : touchClickThreshold;
  auto current = t.current.lock();
  if (pressed) {
    t.pressStarted = true;
    t.dragStarted = false;
    t.totalDelta = {};
    t.pressed = current;
    t.last = current;
    t.pressTime = Now();
    Send(current, [](InputHandler& h) { h.OnPress(true); }, onPress, true);
    auto selected = g_selected.lock();
    if (selected != current) {
      Send(selected, [](InputHandler& h) { h.OnSelect(false); }, onSelect, false);
      g_selected = current;
      Send(current, [](InputHandler& h) { h.OnSelect(true); }, onSelect, true);
    }
  } else if (t.pressStarted && (t.delta.x != 0 || t.delta.y != 0)) {
    // The sum is a net displacement, not a path length: (3, 0) and (0, 4) give 5, while (3, 0) and
    // (-3, 0) give 0.
    t.totalDelta = t.totalDelta + t.delta;
    auto dragged = t.pressed.lock();
    if (dragged && !t.dragStarted && Magnitude(t.totalDelta) > dragThreshold) {
      t.dragStarted = true;
      Send(dragged, [](InputHandler& h) { h.OnDragStart(); }, onDragStart);
      // Set before the comparison below, which would otherwise send a second OnDragOver for the
      // same object.
      t.last = current;
      Send(current, [&dragged](InputHandler& h) { h.OnDragOver(dragged); }, onDragOver, dragged);
    }
    if (dragged && t.dragStarted) {
      auto last = t.last.lock();
      if (last != current) {
        Send(last, [&dragged](InputHandler& h) { h.OnDragOut(dragged); }, onDragOut, dragged);
        Send(current, [&dragged](InputHandler& h) { h.OnDragOver(dragged); }, onDragOver, dragged);
        t.last = current;
      }
      // The first drag event carries this frame's movement alone, not the distance that went into
      // passing the threshold.
      const engine::Vector2 delta = t.delta;
      Send(dragged, [delta](InputHandler& h) { h.OnDrag(delta); }, onDrag, delta);
    }
  }
  if (!released) return;
  t.pressStarted = false;
  auto pressedObject = t.pressed.lock();
  if (pressedObject) {
    if (t.dragStarted) {
      // The object under the drag is left before the drag ends, which pairs with the last
      // OnDragOver.
      Send(t.last.lock(), [&pressedObject](InputHandler& h) { h.OnDragOut(pressedObject); }, onDragOut, pressedObject);
      Send(pressedObject, [](InputHandler& h) { h.OnDragEnd(); }, onDragEnd);
    }
    Send(pressedObject, [](InputHandler& h) { h.OnPress(false); }, onPress, false);
    if (t.dragStarted && current && current != pressedObject) {
      Send(current, [&pressedObject](InputHandler& h) { h.OnDrop(pressedObject); }, onDrop, pressedObject);
    }
    // A click needs the pointer over the pressed object with little net movement. dragStarted is
    // not consulted, so a drag that returns close to its start can still click.
    if (current == pressedObject && Magnitude(t.totalDelta) < clickThreshold) {
      const double now = Now();
      const bool isDouble = t.clickTime >= 0 && now - t.clickTime < kDoubleClickSeconds && g_lastClicked.lock() == current;
      Send(current, [](InputHandler& h) { h.OnClick(); }, onClick);
      if (isDouble) Send(current, [](InputHandler& h) { h.OnDoubleClick(); }, onDoubleClick);
      // A double click clears the time, so three quick clicks on one object give one double click,
      // on the second, and the third starts a new pair.
      t.clickTime = isDouble ? -1 : now;
      g_lastClicked = current;
    }
    if (isMouse && current != pressedObject) {
      // The pointer left the pressed object while held: hover moves on now.
      Send(pressedObject, [](InputHandler& h) { h.OnHover(false); }, onHover, false);
      // Over empty space current is null, which empties the hover and sends nothing.
      g_hovered = current;
      Send(current, [](InputHandler& h) { h.OnHover(true); }, onHover, true);
    }
  }
  // Cleared after a release over nothing too, so that no object of this press carries into the
  // next.
  t.pressed.reset();
  t.last.reset();
  t.dragStarted = false;
}

}  // namespace widgets
