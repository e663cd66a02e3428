/*
 * Moves the first child to the pointer in the late update and switches particle looping on or off
 * with the touch. Waking computes a design-over-screen ratio from constants, and starting replaces
 * it with the ratio of the nearest ancestor that has a UI root; the late update reads neither that
 * ratio nor the offset. Looping goes through one function that acts only on a change, so a held
 * pointer does not restart the particles each frame.
 */
#include "client/ui/buttons/touch_point.h"

#include <optional>

#include "engine/app/screen.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/render/camera.h"
#include "widgets/core/root.h"
#include "widgets/input/event_camera.h"

namespace {

// The screen size, or none before the screen has one.
std::optional<engine::Vector2> ScreenSize(engine::World& world) {
  const engine::Screen& screen = world.screen();
  if (screen.width() <= 0 || screen.height() <= 0) return std::nullopt;
  return engine::Vector2(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
}

}  // namespace

void TouchPoint::Awake() {
  auto& screen = world()->screen();
  // Integer halves: a width of 1281 gives 640, not 640.5.
  offset = {static_cast<float>(screen.width() / 2), static_cast<float>(screen.height() / 2)};
  if (auto size = ScreenSize(*world())) factor = {kDesignWidth / size->x, kDesignHeight / size->y};
}

void TouchPoint::Start() {
  auto size = ScreenSize(*world());
  if (!size) return;
  for (auto t = transform()->parent(); t; t = t->parent()) {
    auto owner = t->gameObject();
    if (auto root = owner ? owner->GetComponent<widgets::Root>() : nullptr) {
      factor = {static_cast<float>(root->manualWidth) / size->x, static_cast<float>(root->manualHeight) / size->y};
      return;
    }
  }
}

void TouchPoint::LateUpdate() {
  auto camera = widgets::EventCamera::currentCamera();
  if (!camera) return;
  const engine::Input& input = world()->input();
  engine::Vector2 pointer;
  // A finger counts only in frames where it moved; a resting finger, or two of them, leaves the
  // decision to the mouse button.
  if (input.touchCount() == 1 && input.GetTouch(0).phase == engine::TouchPhase::Moved) {
    pointer = input.GetTouch(0).position;
  } else if (input.GetMouseButton(0)) {
    const engine::Vector3 mouse = input.mousePosition();
    pointer = {mouse.x, mouse.y};
  } else {
    SetLoop(false);
    return;
  }
  if (auto marker = transform()->GetChild(0)) {
    marker->set_position(camera->ScreenToWorldPoint({pointer.x, pointer.y, 0}));
    auto markerObject = marker->gameObject();
    // Activated before looping goes on, because the search in SetLoop covers active objects only
    // and would miss the marker's own particles.
    if (markerObject && !markerObject->activeSelf()) markerObject->SetActive(true);
  }
  SetLoop(true);
}

void TouchPoint::SetLoop(bool loop) {
  if (isLoop == loop) return;
  auto systems = gameObject()->GetComponentsInChildren<engine::ParticleSystem>();
  isLoop = loop;
  for (const auto& system : systems) {
    system->loop = loop;
    // Restarted so that a system that had run out plays again; switching off only clears the flag
    // and stops nothing here.
    if (loop) {
      system->Stop();
      system->Play();
    }
  }
}
