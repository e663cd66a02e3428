/*
 * Finds where a ray meets a box and which box in the current world it meets first. Raycast filters
 * the colliders by state, trigger flag and layer, then hands each one left to IntersectBox, which
 * moves the ray into the box's local space and clips it against the three pairs of faces.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/matrix4x4.h"

namespace engine {

bool Physics::IntersectBox(const BoxCollider& box, const Matrix4x4& worldToLocal, const Ray& ray, float& distance) {
  const Vector3 o = worldToLocal.MultiplyPoint(ray.origin);
  const Vector3 d = worldToLocal.MultiplyVector(ray.direction);
  // The absolute size lets a negative extent describe the same box as a positive one, keeping lo
  // at or below hi.
  const float lo[3] = {box.center.x - std::fabs(box.size.x) * 0.5f, box.center.y - std::fabs(box.size.y) * 0.5f,
                       box.center.z - std::fabs(box.size.z) * 0.5f};
  const float hi[3] = {box.center.x + std::fabs(box.size.x) * 0.5f, box.center.y + std::fabs(box.size.y) * 0.5f,
                       box.center.z + std::fabs(box.size.z) * 0.5f};
  const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
  float tMin = -std::numeric_limits<float>::max(), tMax = std::numeric_limits<float>::max();
  // Each face is moved out by this much in local units, so a box with zero thickness on one axis
  // can still be hit.
  constexpr float kEps = 1e-4f;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces would divide by almost zero; it either misses outright or
    // leaves the interval unchanged.
    if (std::fabs(dir[axis]) < 1e-12f) {
      if (origin[axis] < lo[axis] - kEps || origin[axis] > hi[axis] + kEps) return false;
      continue;
    }
    // For faces at -1 and 1, an origin at -3 and direction 1, t runs from about 2 to 4. A negative
    // direction yields the pair reversed, hence the swap.
    float t0 = (lo[axis] - kEps - origin[axis]) / dir[axis], t1 = (hi[axis] + kEps - origin[axis]) / dir[axis];
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return false;
  }
  // The whole crossing lies behind the origin.
  if (tMax < 0) return false;
  // The local direction is the world ray's mapped by an affine matrix, so t is also the world distance.
  distance = tMin >= 0 ? tMin : tMax;
  return true;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int32_t layerMask, bool hitTriggers) {
  World* world = World::TryCurrent();
  // Every comparison with NaN is false, so a NaN limit would otherwise reject nothing.
  if (world == nullptr || std::isnan(maxDistance)) return std::nullopt;
  std::optional<RaycastHit> nearest;
  for (const auto& collider : world->FindObjectsOfType<BoxCollider>()) {
    if (!collider->enabled() || (!hitTriggers && collider->isTrigger)) continue;
    auto owner = collider->gameObject();
    // The mask holds one bit per layer: layer 3 needs the bit with value 8.
    if (!owner || !owner->activeInHierarchy() || (layerMask & (1 << owner->layer())) == 0) continue;
    float distance = 0;
    if (!IntersectBox(*collider, LocalToWorld(*owner->transform()).InverseAffine(), ray, distance)) continue;
    // At equal distance the box found earlier stays.
    if (distance > maxDistance || (nearest && distance >= nearest->distance)) continue;
    nearest = RaycastHit{collider, ray.origin + ray.direction * distance, distance};
  }
  return nearest;
}

}  // namespace engine
