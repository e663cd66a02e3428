#include "widgets/input/event_camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/engine_log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/matrix4x4.h"
#include "widgets/core/panel.h"
#include "widgets/core/widget.h"
#include "widgets/input/input_handler.h"

namespace widgets {
namespace {

std::vector<EventCamera*> g_cameras;
MouseOrTouch g_mouse;
std::map<int32_t, MouseOrTouch> g_touches;
const MouseOrTouch* g_currentTouch = nullptr;
std::weak_ptr<engine::Camera> g_currentCamera;
std::weak_ptr<engine::SceneObject> g_hovered;
std::weak_ptr<engine::SceneObject> g_selected;
std::weak_ptr<engine::SceneObject> g_lastClicked;
double g_hoverSince = 0;
bool g_tooltipShown = false;
const engine::World* g_processedWorld = nullptr;
int64_t g_processedFrame = -1;

float Magnitude(engine::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Where the ray meets the collider's box, as a distance along the ray; false when it misses.
bool HitBox(const engine::BoxCollider& box, const engine::Matrix4x4& worldToLocal, const engine::Ray& ray, float& distance) {
  const engine::Vector3 o = worldToLocal.MultiplyPoint(ray.origin);
  const engine::Vector3 d = worldToLocal.MultiplyVector(ray.direction);
  const float lo[3] = {box.center.x - std::fabs(box.size.x) * 0.5f, box.center.y - std::fabs(box.size.y) * 0.5f,
                       box.center.z - std::fabs(box.size.z) * 0.5f};
  const float hi[3] = {box.center.x + std::fabs(box.size.x) * 0.5f, box.center.y + std::fabs(box.size.y) * 0.5f,
                       box.center.z + std::fabs(box.size.z) * 0.5f};
  const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
  float tMin = -std::numeric_limits<float>::max(), tMax = std::numeric_limits<float>::max();
  constexpr float kEps = 1e-4f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::fabs(dir[axis]) < 1e-12f) {
      if (origin[axis] < lo[axis] - kEps || origin[axis] > hi[axis] + kEps) return false;
      continue;
    }
    float t0 = (lo[axis] - kEps - origin[axis]) / dir[axis], t1 = (hi[axis] + kEps - origin[axis]) / dir[axis];
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return false;
  }
  if (tMax < 0) return false;
  // The local direction is the world ray's mapped by an affine matrix, so t is also the world distance.
  distance = tMin >= 0 ? tMin : tMax;
  return true;
}

int32_t RaycastDepthOf(const engine::SceneObject& object) {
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

void EventCamera::ResetStatics() {
  g_cameras.clear();
  g_mouse = MouseOrTouch{};
  g_touches.clear();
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
      if (!cam->CullsLayer(layer) || (eventCamera->eventReceiverMask & (1 << layer)) == 0) continue;
      const engine::Matrix4x4 toWorld = engine::LocalToWorld(*owner->transform());
      float distance = 0;
      if (!HitBox(*collider, toWorld.InverseAffine(), ray, distance)) continue;
      const engine::Vector3 point = ray.origin + ray.direction * distance;
      if (!InsidePanelClip(*owner, point)) continue;
      const int32_t depth = RaycastDepthOf(*owner);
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
    if (!target->activeInHierarchy()) return;
  }
}

void EventCamera::Update() {
  const engine::World* w = world();
  if (w == nullptr || (w == g_processedWorld && w->frameIndex() == g_processedFrame)) return;
  g_processedWorld = w;
  g_processedFrame = w->frameIndex();
  if (useTouch) ProcessTouches();
  if (useMouse) ProcessMouse();
}

void EventCamera::ProcessMouse() {
  engine::Input& input = world()->input();
  const engine::Vector3 p = input.mousePosition();
  const engine::Vector2 pos{p.x, p.y};
  g_mouse.delta = g_mouse.known ? pos - g_mouse.lastPos : engine::Vector2{};
  g_mouse.known = true;
  g_mouse.pos = pos;
  g_mouse.lastPos = pos;
  Hit hit;
  g_mouse.current = Raycast(pos, hit) ? hit.object : nullptr;
  if (hit.eventCamera != nullptr) g_currentCamera = hit.eventCamera->camera();

  g_currentTouch = &g_mouse;
  const bool pressed = input.GetMouseButtonDown(0), released = input.GetMouseButtonUp(0);
  auto current = g_mouse.current.lock();
  if (!g_mouse.pressStarted) {
    auto hovered = g_hovered.lock();
    if (hovered != current) {
      if (g_tooltipShown) Notify(hovered, [](InputHandler& h) { h.OnTooltip(false); });
      g_tooltipShown = false;
      Notify(hovered, [](InputHandler& h) { h.OnHover(false); });
      g_hovered = current;
      g_hoverSince = Now();
      Notify(current, [](InputHandler& h) { h.OnHover(true); });
    }
  }
  ProcessTouch(g_mouse, pressed, released, true);
  ProcessTooltip(g_mouse);
  const float scroll = input.GetAxis("Mouse ScrollWheel");
  if (scroll != 0) Notify(g_hovered.lock(), [scroll](InputHandler& h) { h.OnScroll(scroll); });
  g_currentTouch = nullptr;
}

void EventCamera::ProcessTooltip(MouseOrTouch& mouse) {
  if (Magnitude(mouse.delta) > 0 || mouse.pressStarted) {
    g_hoverSince = Now();
    if (g_tooltipShown) Notify(g_hovered.lock(), [](InputHandler& h) { h.OnTooltip(false); });
    g_tooltipShown = false;
    return;
  }
  if (!g_tooltipShown && g_hovered.lock() && Now() - g_hoverSince >= tooltipDelay) {
    g_tooltipShown = true;
    Notify(g_hovered.lock(), [](InputHandler& h) { h.OnTooltip(true); });
  }
}

void EventCamera::ProcessTouches() {
  engine::Input& input = world()->input();
  const int32_t count = input.touchCount();
  for (int32_t i = 0; i < count; ++i) {
    const engine::Touch touch = input.GetTouch(i);
    MouseOrTouch& t = g_touches[touch.fingerId];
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
    if (released) g_touches.erase(touch.fingerId);
  }
}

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
    Notify(current, [](InputHandler& h) { h.OnPress(true); });
    auto selected = g_selected.lock();
    if (selected != current) {
      Notify(selected, [](InputHandler& h) { h.OnSelect(false); });
      g_selected = current;
      Notify(current, [](InputHandler& h) { h.OnSelect(true); });
    }
  } else if (t.pressStarted && (t.delta.x != 0 || t.delta.y != 0)) {
    t.totalDelta = t.totalDelta + t.delta;
    auto dragged = t.pressed.lock();
    if (dragged && !t.dragStarted && Magnitude(t.totalDelta) > dragThreshold) {
      t.dragStarted = true;
      Notify(dragged, [](InputHandler& h) { h.OnDragStart(); });
      t.last = current;
      Notify(current, [&dragged](InputHandler& h) { h.OnDragOver(dragged); });
    }
    if (dragged && t.dragStarted) {
      auto last = t.last.lock();
      if (last != current) {
        Notify(last, [&dragged](InputHandler& h) { h.OnDragOut(dragged); });
        Notify(current, [&dragged](InputHandler& h) { h.OnDragOver(dragged); });
        t.last = current;
      }
      const engine::Vector2 delta = t.delta;
      Notify(dragged, [delta](InputHandler& h) { h.OnDrag(delta); });
    }
  }
  if (!released) return;
  t.pressStarted = false;
  auto pressedObject = t.pressed.lock();
  if (pressedObject) {
    if (t.dragStarted) {
      Notify(t.last.lock(), [&pressedObject](InputHandler& h) { h.OnDragOut(pressedObject); });
      Notify(pressedObject, [](InputHandler& h) { h.OnDragEnd(); });
    }
    Notify(pressedObject, [](InputHandler& h) { h.OnPress(false); });
    if (t.dragStarted && current && current != pressedObject) {
      Notify(current, [&pressedObject](InputHandler& h) { h.OnDrop(pressedObject); });
    }
    if (current == pressedObject && Magnitude(t.totalDelta) < clickThreshold) {
      const double now = Now();
      const bool isDouble = t.clickTime >= 0 && now - t.clickTime < kDoubleClickSeconds && g_lastClicked.lock() == current;
      Notify(current, [](InputHandler& h) { h.OnClick(); });
      if (isDouble) Notify(current, [](InputHandler& h) { h.OnDoubleClick(); });
      t.clickTime = isDouble ? -1 : now;
      g_lastClicked = current;
    }
    if (isMouse && current != pressedObject) {
      // The pointer left the pressed object while held: hover moves on now.
      Notify(pressedObject, [](InputHandler& h) { h.OnHover(false); });
      g_hovered = current;
      Notify(current, [](InputHandler& h) { h.OnHover(true); });
    }
  }
  t.pressed.reset();
  t.last.reset();
  t.dragStarted = false;
}

}  // namespace widgets
