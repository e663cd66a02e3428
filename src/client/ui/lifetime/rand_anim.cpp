/*
 * Puts copies of an animated object out of step with one another, drawing once before the loops so
 * its own parts stay together.
 */
#include "client/ui/lifetime/rand_anim.h"

#include "engine/animation/animation.h"
#include "engine/core/scene_object.h"

void RandAnim::Start() {
  const float phase = random_.Value();
  for (const auto& animation : gameObject()->GetComponentsInChildren<engine::Animation>()) {
    for (const auto& state : animation->states()) state->time = phase;
  }
}
