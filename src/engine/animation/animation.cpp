/*
 * Keeps named states in a list and moves the enabled ones forward by the frame's delta time. The
 * enabled flag of the states is what counts as playing: Play sets it on one state and clears it on
 * others, Update clears it when a state has run its length, and the queue waits until no state has
 * it. Names are looked up by a linear search, so the list order does not affect playback.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
  for (auto& state : states_) {
    if (state->name() == name) {
      // The slot keeps its place, but the state is a new object: time, speed, layer and enabled
      // start over, and a pointer from an earlier GetState no longer reaches the state played
      // here.
      state = std::make_shared<AnimationState>(std::move(name), std::move(newClip));
      return;
    }
  }
  states_.push_back(std::make_shared<AnimationState>(std::move(name), std::move(newClip)));
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [&](const auto& s) { return s->name() == name; });
}

std::shared_ptr<AnimationState> Animation::GetState(std::string_view name) const {
  for (const auto& state : states_) {
    if (state->name() == name) return state;
  }
  return nullptr;
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) const {
  auto state = GetState(name);
  return state ? state->clip() : nullptr;
}

bool Animation::Play() {
  if (!clip) return false;
  // A state already under this name is played as it is, even if it holds another clip.
  if (!GetState(clip->name())) AddClip(clip, clip->name());
  return Play(clip->name());
}

bool Animation::Play(std::string_view name) { return Play(name, PlayMode::StopAll); }

bool Animation::Play(std::string_view name, PlayMode mode) {
  auto target = GetState(name);
  if (!target) return false;
  for (auto& state : states_) {
    if (state != target && (mode == PlayMode::StopAll || state->layer == target->layer)) {
      state->enabled = false;
      state->weight = 0;
    }
  }
  // A state that is still playing keeps its time, so repeating Play does not restart it.
  if (!target->enabled) target->time = 0;
  target->enabled = true;
  target->weight = 1;
  return true;
}

bool Animation::PlayQueued(std::string_view name, QueueMode mode) {
  if (!GetState(name)) return false;
  if (mode == QueueMode::PlayNow || !isPlaying()) return Play(name);
  queued_.emplace_back(name);
  return true;
}

void Animation::CrossFade(std::string_view name, float) {
  // Blending is not modelled: the target takes over at once.
  Play(name);
}

void Animation::Stop() {
  // Left in place, the queue would start its next name on the following Update, as nothing is
  // enabled then.
  queued_.clear();
  for (auto& state : states_) {
    state->enabled = false;
    state->time = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (auto state = GetState(name)) {
    state->enabled = false;
    state->time = 0;
  }
}

void Animation::Rewind() {
  for (auto& state : states_) state->time = 0;
}

bool Animation::IsPlaying(std::string_view name) const {
  auto state = GetState(name);
  return state && state->enabled;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Start() {
  if (playAutomatically) Play();
}

void Animation::Update() {
  const float dt = world()->time().deltaTime;
  for (auto& state : states_) {
    if (!state->enabled) continue;
    state->time += dt * state->speed;
    const float length = state->length();
    // When the component's mode is Default as well, the state ends at its length like Once.
    WrapMode mode = state->wrapMode == WrapMode::Default ? wrapMode : state->wrapMode;
    // Without a length there is no end to reach: the state stays enabled until stopped and holds
    // the queue back.
    if (length <= 0) continue;
    if (mode == WrapMode::Loop || mode == WrapMode::PingPong) continue;  // time runs on; sampling wraps it
    if (mode == WrapMode::ClampForever) continue;
    if (state->time >= length) {
      state->enabled = false;
      state->time = 0;
    }
  }
  if (!queued_.empty() && !isPlaying()) {
    // Moved out first, because Play takes a view and the erase destroys the element.
    const std::string next = std::move(queued_.front());
    queued_.erase(queued_.begin());
    Play(next);
  }
}

}  // namespace engine
