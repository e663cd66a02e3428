#pragma once
// The data the scripts keep on a fish object: its path, size and the axes they last gave it. Nothing native
// reads or writes it.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace CS {

class Fish final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override;

  int32_t pathID = 0;
  float length = 0;
  float width = 0;
  float scaleRatio = 0;
  float radius = 0;
  int32_t pathIndex = 0;
  engine::Vector3 up;
  engine::Vector3 right;
  engine::Vector3 position;
};

}  // namespace CS
