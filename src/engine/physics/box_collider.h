#pragma once
// Colliders as the widget toolkit and the scripts use them: an enabled switch, a trigger flag and, for the
// box, its centre and size in the object's local space. The toolkit's hit test reads them.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Collider : public Behaviour {
 public:
  const char* TypeName() const override { return "Collider"; }
  bool isTrigger = false;
};

class BoxCollider final : public Collider {
 public:
  const char* TypeName() const override { return "BoxCollider"; }
  Vector3 center;
  Vector3 size{1, 1, 1};
};

}  // namespace engine
