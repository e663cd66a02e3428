/*
 * Pose access by delegation: each call fetches the transform afresh, so without one the getters
 * give a zero vector or identity rotation and the setters do nothing.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/transform.h"

namespace engine {

Vector3 Rigidbody::position() const { return transform() ? transform()->position() : Vector3{}; }

void Rigidbody::set_position(Vector3 value) {
  if (auto t = transform()) t->set_position(value);
}

Quaternion Rigidbody::rotation() const { return transform() ? transform()->rotation() : Quaternion::identity(); }

void Rigidbody::set_rotation(Quaternion value) {
  if (auto t = transform()) t->set_rotation(value);
}

}  // namespace engine
