/*
 * Keeps, for each layer of the controller, the index of its current state and a time that grows
 * with the frames. There are no transitions: a layer changes state through Play, which takes the
 * first name in the layer whose hash matches. Setting a controller rebuilds the layer records, so
 * they match its layers one to one.
 */
#include "engine/animation/animator.h"

#include "engine/core/world.h"

namespace engine {

int32_t Animator::StringToHash(std::string_view name) {
  // FNV-1a: stable across runs, so scripts may keep hashes.
  uint32_t h = 2166136261u;
  // Unsigned, so that bytes above 127 are not sign-extended into the high bits of the hash.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int32_t hash = Animator::StringToHash(name);
  return hash == shortNameHash || hash == fullPathHash;
}

void Animator::set_runtimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
  controller_ = std::move(controller);
  // Puts each layer back to state 0 at time 0, even when the same controller is set again.
  layers_.assign(controller_ ? controller_->layers().size() : 0, LayerState{});
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer) const {
  if (!controller_ || layer < 0 || layer >= layerCount()) return {};
  const auto& names = controller_->layers()[static_cast<size_t>(layer)];
  const LayerState& s = layers_[static_cast<size_t>(layer)];
  // State 0 does not exist in an empty layer, so indexing it would be out of range.
  if (names.empty()) return {};
  const std::string& name = names[static_cast<size_t>(s.state)];
  const int32_t hash = StringToHash(name);
  return AnimatorStateInfo{hash, hash, s.normalizedTime, 1};
}

void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime) {
  if (!controller_ || layer < 0 || layer >= layerCount()) return;
  const auto& names = controller_->layers()[static_cast<size_t>(layer)];
  for (size_t i = 0; i < names.size(); ++i) {
    if (StringToHash(names[i]) != stateNameHash) continue;
    LayerState& s = layers_[static_cast<size_t>(layer)];
    s.state = static_cast<int32_t>(i);
    if (normalizedTime >= 0) s.normalizedTime = normalizedTime;
    ++playCount_;
    return;
  }
}

void Animator::Update() {
  const float dt = world()->time().deltaTime * speed;
  // Not wrapped: after 2.5 seconds from 0 at speed 1 it reads 2.5.
  for (auto& layer : layers_) layer.normalizedTime += dt;  // states are one second long
}

}  // namespace engine
