#pragma once
// An animation clip as state: its name, length, frame rate and wrap mode (what the clip's curves move is
// not modelled).

#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace engine {

// The engine's numbering.
enum class WrapMode : int32_t { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

class AnimationClip final : public Object {
 public:
  explicit AnimationClip(std::string name = "AnimationClip", float length = 1.0f, float frameRate = 60.0f)
      : Object(std::move(name)), length(length), frameRate(frameRate) {}

  const char* TypeName() const override { return "AnimationClip"; }

  float length;
  float frameRate;
  WrapMode wrapMode = WrapMode::Default;
  bool legacy = true;
};

}  // namespace engine
