#pragma once
// A rigid body as state: mass, drag, gravity and kinematic switches and its velocities. Nothing simulates
// it here; moving it moves its transform at once.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Rigidbody final : public Component {
 public:
  const char* TypeName() const override { return "Rigidbody"; }

  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  Vector3 velocity;
  Vector3 angularVelocity;

  // The body's world position and rotation (its transform's).
  Vector3 position() const;
  void set_position(Vector3 value);
  Quaternion rotation() const;
  void set_rotation(Quaternion value);
  void MovePosition(Vector3 value) { set_position(value); }
  void MoveRotation(Quaternion value) { set_rotation(value); }
};

}  // namespace engine
