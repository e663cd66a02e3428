#pragma once
// A light as state: its kind, colour, intensity, reach and the layers it lights (nothing is lit here).

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The engine's numbering.
enum class LightType : int32_t { Spot = 0, Directional = 1, Point = 2, Area = 3 };

class Light final : public Behaviour {
 public:
  const char* TypeName() const override { return "Light"; }

  LightType type = LightType::Point;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;
  float spotAngle = 30;
  int32_t cullingMask = -1;
};

}  // namespace engine
