/*
 * Holds an object or its animation back with delayed calls, bound by name in the constructors.
 * Delay hides its object in OnEnable and schedules DelayFunc, whose activation runs OnEnable a
 * second time.
 */
#include "client/ui/lifetime/delayed_reveal.h"

#include "engine/animation/animation.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

Delay::Delay() { RegisterMessage(kDelayFunc, [this](const std::any&) { DelayFunc(); }); }

void Delay::Awake() { count = 0; }

void Delay::OnEnable() {
  if (count != 0) {
    // The reveal itself.
    count = 0;
    return;
  }
  gameObject()->SetActive(false);
  CancelInvoke(kDelayFunc);
  Invoke(kDelayFunc, delayTime);
}

void Delay::DelayFunc() {
  // Must come before SetActive: OnEnable runs inside that call and would hide the object again at
  // a count of 0.
  ++count;
  gameObject()->SetActive(true);
  if (runOnce) world()->Destroy(SharedAs<Delay>());
}

AnimationDelay::AnimationDelay() { RegisterMessage(kDo, [this](const std::any&) { Do(); }); }

void AnimationDelay::Awake() {
  animation = gameObject()->GetComponent<engine::Animation>();
  if (!animation) return;
  animation->set_enabled(false);
  Invoke(kDo, kWait);
}

void AnimationDelay::Do() {
  if (engine::Alive(animation)) animation->set_enabled(true);
  world()->Destroy(SharedAs<AnimationDelay>());
}
