#pragma once
// Turns the engine's multi-touch input off while it is enabled.

#include "engine/core/component.h"

class DisableMultiTouch final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "DisableMultiTouch"; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
