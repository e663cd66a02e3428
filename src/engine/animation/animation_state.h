#pragma once
// One named clip of a legacy animation component and how it plays: time, speed, weight, wrap mode.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/core/tracked_reference.h"

namespace engine {

// How a state's weight combines with the others of its layer (the engine's numbering).
enum class AnimationBlendMode : int32_t { Blend = 0, Additive = 1 };

class AnimationState final : public TrackedReference {
 public:
  AnimationState(std::string name, std::shared_ptr<AnimationClip> clip)
      : wrapMode(clip ? clip->wrapMode : WrapMode::Default), name_(std::move(name)), clip_(std::move(clip)) {}

  const std::string& name() const { return name_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  float length() const { return clip_ ? clip_->length : 0.0f; }

  float time = 0;
  float speed = 1;
  float weight = 0;
  bool enabled = false;
  int32_t layer = 0;
  WrapMode wrapMode;
  AnimationBlendMode blendMode = AnimationBlendMode::Blend;

  float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
  void set_normalizedTime(float t) { time = t * length(); }

 private:
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
};

}  // namespace engine
