#pragma once
// A clip of the 2D sprite toolkit: frames (sprite ids, some carrying an event) played at `fps`.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace widgets::sprites2d {

class SpriteAnimationClip final : public engine::Object {
 public:
  enum class WrapMode : int32_t { Loop = 0, Once = 2, PingPong = 3, Single = 6 };
  struct Frame {
    int32_t spriteId = 0;
    bool triggerEvent = false;
    std::string eventInfo;
    int32_t eventInt = 0;
    float eventFloat = 0;
  };

  explicit SpriteAnimationClip(std::string name = "clip") : engine::Object(std::move(name)) {}
  const char* TypeName() const override { return "ZeltSpriteAnimationClip"; }

  float fps = 30;
  WrapMode wrapMode = WrapMode::Loop;
  std::vector<Frame> frames;
};

}  // namespace widgets::sprites2d
