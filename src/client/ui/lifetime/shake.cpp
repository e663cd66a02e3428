/*
 * Drives the shake from accumulated frame time: at 0.04 s a frame, three moves are followed by one
 * still frame that flips the direction.
 */
#include "client/ui/lifetime/shake.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

void Shake::Update() {
  if (shakeZTime < kHalfPeriod) {
    shakeZTime += world()->time().deltaTime;
    transform()->Translate({0, change, 0}, engine::Space::Self);
  } else {
    shakeZTime = 0;
    change = -change;
  }
}
