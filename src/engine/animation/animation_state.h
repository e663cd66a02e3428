#pragma once
// One named clip of a legacy animation component and how it plays: time, speed, weight, wrap mode.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"

namespace engine {

class AnimationState final {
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

  float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
  void set_normalizedTime(float t) { time = t * length(); }

  // Identity is the handle: two handles are equal when they are the same state.
  friend bool operator==(const AnimationState& a, const AnimationState& b) { return &a == &b; }

 private:
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
};

}  // namespace engine
