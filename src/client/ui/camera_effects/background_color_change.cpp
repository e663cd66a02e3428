/*
 * Runs the fade in two stages: the set-up call writes 1 to the material and schedules a message by
 * name, and that message only raises a flag the per-frame update waits for. From then on the
 * update adds up frame time, writes the falling value and ends by writing exactly 0 and destroying
 * the component. Registration at static initialisation lets templates fill the fields.
 */
#include "client/ui/camera_effects/background_color_change.h"

#include <stdexcept>

#include "engine/assets/material.h"
#include "engine/core/component_fields.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"

namespace CS {

namespace {

const bool kBackgroundColorChangeRegistered = [] {
  using engine::ValueField;
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<BackGroundColorChange>(
      "BackGroundColorChange",
      {ValueField("start", &BackGroundColorChange::start), ValueField("duration", &BackGroundColorChange::duration),
       ValueField("time", &BackGroundColorChange::time), ValueField("delay", &BackGroundColorChange::delay),
       engine::AssetField("material", &BackGroundColorChange::material)}));
  return true;
}();

constexpr const char* kCutOut = "_TransCutOut";

}  // namespace

BackGroundColorChange::BackGroundColorChange() {
  // The name must match the one passed to Invoke in StartColorChange.
  RegisterMessage("StartChange", [this](const std::any&) { StartChange(); });
}

const char* BackGroundColorChange::TypeName() const { return "BackGroundColorChange"; }

void BackGroundColorChange::StartColorChange(float _duration, float _delay, bool /*_inverse*/) {
  // Both checks come before any write, so a throw leaves the fields and the material as they were.
  auto renderer = gameObject()->GetComponent<engine::MeshRenderer>();
  if (!renderer) throw std::runtime_error("BackGroundColorChange: the object " + gameObject()->name() + " has no mesh renderer");
  auto shared = renderer->sharedMaterial();
  if (!shared) throw std::runtime_error("BackGroundColorChange: the mesh renderer of " + gameObject()->name() + " has no material");
  material = std::move(shared);
  material->SetProperty(kCutOut, 1.0f);
  start = false;
  duration = _duration;
  time = 0;
  delay = _delay;
  Invoke("StartChange", _delay);
}

void BackGroundColorChange::Update() {
  if (!start) return;
  time += world()->time().deltaTime;
  // With a duration of 2, a time of 0.5 writes 0.75. A duration of 0 fails this test, so the
  // division never meets a zero.
  if (duration > time) {
    if (material) material->SetProperty(kCutOut, 1 - time / duration);
    return;
  }
  if (material) material->SetProperty(kCutOut, 0.0f);
  world()->Destroy(SharedAs<engine::Object>());
  start = false;
}

}  // namespace CS
