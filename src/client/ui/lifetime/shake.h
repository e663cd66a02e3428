#pragma once
// A vertical shake: the object moves by `change` along its own up axis every frame for 0.1 s of game
// time, then the direction turns, and so on (the distance depends on the frame rate). Main thread.

#include "engine/core/component.h"

class Shake final : public engine::WenkBehaviour {
 public:
  static constexpr float kHalfPeriod = 0.1f;

  const char* TypeName() const override { return "Shake"; }

  float shakeZTime = 0;
  float change = 0.01f;

 protected:
  void Update() override;
};
