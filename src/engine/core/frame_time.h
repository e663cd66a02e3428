#pragma once
// The world's time for the current frame. All timed rules read it; nothing reads the OS clock directly.

#include <cstdint>

namespace engine {

struct FrameTime {
  float deltaTime = 0;          // scaled, capped at maximumDeltaTime
  float unscaledDeltaTime = 0;  // real seconds since the previous frame
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  double time = 0;                  // scaled game time at the start of this frame
  double unscaledTime = 0;          // unscaled game time at the start of this frame
  double fixedTime = 0;             // game time of the current fixed step
  double realtimeSinceStartup = 0;  // real time at the start of this frame
  int32_t frameCount = 0;           // frames completed so far
  bool inFixedTimeStep = false;
};

}  // namespace engine
