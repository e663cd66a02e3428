#pragma once
// Scene queries against the box colliders: where a ray meets a box, and the nearest box a ray meets.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/render/camera.h"

namespace engine {

class BoxCollider;
struct Matrix4x4;

struct RaycastHit {
  std::shared_ptr<BoxCollider> collider;
  Vector3 point;
  float distance = 0;
};

class Physics {
 public:
  // Where the ray meets the box (in the collider's local space through worldToLocal), as a distance along
  // the ray; false when it misses. A ray starting inside the box meets it where it leaves.
  static bool IntersectBox(const BoxCollider& box, const Matrix4x4& worldToLocal, const Ray& ray, float& distance);
  // The nearest enabled box collider of an active object of the current world that the ray meets within
  // maxDistance, on a layer of layerMask; triggers count unless hitTriggers is false.
  static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                           int32_t layerMask = -1, bool hitTriggers = true);
};

}  // namespace engine
