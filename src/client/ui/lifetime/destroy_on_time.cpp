/*
 * Fades a widget frame by frame and ends its object after a set time. Start schedules clean, and
 * ResetTime replaces that pending call with a later one.
 */
#include "client/ui/lifetime/destroy_on_time.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "widgets/core/widget.h"

DestroyOnTime::DestroyOnTime() { RegisterMessage(kClean, [this](const std::any&) { clean(); }); }

void DestroyOnTime::Start() {
  alpha = gameObject()->GetComponent<widgets::Widget>();
  Invoke(kClean, _time);
}

void DestroyOnTime::Update() {
  if (engine::Alive(alpha)) alpha->set_alpha(alpha->alpha() - world()->time().deltaTime);
}

void DestroyOnTime::clean() {
  const auto owner = gameObject();
  if (!owner) return;
  // Comes before the call-back, which therefore finds the object already at the scene root.
  owner->SetParent(nullptr);
  if (cb_) {
    // A copy: the call-back may replace itself.
    const Callback callback = cb_;
    callback();
    return;
  }
  world()->Destroy(owner);
}

void DestroyOnTime::ResetTime() {
  CancelInvoke();
  Invoke(kClean, _time);
}
