#pragma once
// A particle marker under the finger or the mouse: while one finger moves, or the left button is held, the
// first child follows the pointer and the particles of the object loop; otherwise their looping is off.

#include "engine/core/component.h"
#include "engine/core/math.h"

class TouchPoint final : public engine::WenkBehaviour {
 public:
  // The design size that `factor` starts from.
  static constexpr float kDesignWidth = 640;
  static constexpr float kDesignHeight = 1136;

  const char* TypeName() const override { return "TouchPoint"; }

  // Screen settings kept for the owner; the following does not use them.
  engine::Vector2 screenOffset;
  // The screen centre in whole pixels, at creation.
  engine::Vector2 offset;
  // Design size over screen size: at creation, then from the UI root above at start.
  engine::Vector2 factor;
  // The particles are set to loop.
  bool isLoop = false;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  // Switches the looping of every active particle system in the object and below; nothing when it has that value.
  void SetLoop(bool loop);
};
