// The transform helpers: positions, rotations, scales and axes of transforms named by id, as plain numbers.
// The scripts call these more than anything else, so a transform is looked up without taking a reference
// (the object is used only within the call) and no vector object is made.

#include "client/scripting/object_ids/object_id_manager.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/core/transform.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// The live transform registered under id; null when missing.
Transform* TransformAt(int32_t id) {
  // An id with no transform and one whose transform is no longer alive both come out as null, so
  // callers need a single check. The pointer is borrowed: look it up again on each call instead of
  // storing it.
  Transform* transform = ObjectIDManager::Isntance().Peek<Transform>(id);
  return engine::Alive(transform) ? transform : nullptr;
}

// A setter on a missing transform does nothing and raises no error. The callers' lambdas capture
// their arguments by reference, which holds because set runs before SetOn returns and is not kept.
template <typename Set>
void SetOn(int32_t id, Set set) {
  if (Transform* t = TransformAt(id)) set(*t);
}

// Assigns every output, so the caller's variables are set whether the value came from a transform
// or from the fallback for a missing one.
void Out(Vector3 v, float& x, float& y, float& z) {
  x = v.x;
  y = v.y;
  z = v.z;
}

void Out(Quaternion q, float& x, float& y, float& z, float& w) {
  x = q.x;
  y = q.y;
  z = q.z;
  w = q.w;
}

// Zeros for a missing transform.
template <typename Get>
void GetVector(int32_t id, Get get, float& x, float& y, float& z) {
  // The getter runs only on a live transform. A script cannot tell the zeros of a missing id from
  // a transform that really is at the origin.
  const Transform* t = TransformAt(id);
  Out(t != nullptr ? get(*t) : Vector3::zero(), x, y, z);
}

// The fallback is all zeros, not the identity rotation (0, 0, 0, 1), so a missing transform can be
// told from an unrotated one by its w.
template <typename Get>
void GetRotation(int32_t id, Get get, float& x, float& y, float& z, float& w) {
  const Transform* t = TransformAt(id);
  Out(t != nullptr ? get(*t) : Quaternion{0, 0, 0, 0}, x, y, z, w);
}

}  // namespace

void LuaUtilityFunction::SetWorldPosition(int32_t transformID, float x, float y, float z) {
  SetOn(transformID, [&](Transform& t) { t.set_position({x, y, z}); });
}

void LuaUtilityFunction::SetLocalPosition(int32_t transformID, float x, float y, float z) {
  SetOn(transformID, [&](Transform& t) { t.set_localPosition({x, y, z}); });
}

void LuaUtilityFunction::SetLocalScale(int32_t transformID, float x, float y, float z) {
  SetOn(transformID, [&](Transform& t) { t.set_localScale({x, y, z}); });
}

void LuaUtilityFunction::SetLocalEulerAngles(int32_t transformID, float x, float y, float z) {
  SetOn(transformID, [&](Transform& t) { t.set_localEulerAngles({x, y, z}); });
}

// The angles, in degrees, are turned into a quaternion before they are stored. Reading them back
// may therefore give a different triple that describes the same orientation.
void LuaUtilityFunction::SetWorldEulerAngles(int32_t transformID, float x, float y, float z) {
  SetOn(transformID, [&](Transform& t) { t.set_rotation(Quaternion::Euler(x, y, z)); });
}

void LuaUtilityFunction::SetLocalRotation(int32_t transformID, float x, float y, float z, float w) {
  SetOn(transformID, [&](Transform& t) { t.set_localRotation({x, y, z, w}); });
}

// Takes the components in x, y, z, w order and passes them on as given; no normalizing happens
// here, so the script should supply a unit quaternion.
void LuaUtilityFunction::SetWorldRotation(int32_t transformID, float x, float y, float z, float w) {
  SetOn(transformID, [&](Transform& t) { t.set_rotation({x, y, z, w}); });
}

// Relative, unlike the setters around it: the angles are applied about the transform's own axes on
// top of its present rotation, so repeated calls add up.
void LuaUtilityFunction::Rotate(int32_t transformID, float x, float y, float z) {
  SetOn(transformID, [&](Transform& t) { t.Rotate({x, y, z}, engine::Space::Self); });
}

// Replaces the whole world rotation with one that carries the world X axis onto the given
// direction; any earlier turn about that axis is lost. For (0, 1, 0) the result is a quarter turn
// about Z.
void LuaUtilityFunction::SetTransformRight(int32_t transID, float x, float y, float z) {
  SetOn(transID, [&](Transform& t) { t.set_rotation(Quaternion::FromToRotation({1, 0, 0}, {x, y, z})); });
}

void LuaUtilityFunction::SetTransformUp(int32_t transID, float x, float y, float z) {
  SetOn(transID, [&](Transform& t) { t.set_rotation(Quaternion::FromToRotation({0, 1, 0}, {x, y, z})); });
}

// Uses LookRotation, not FromToRotation as the right and up setters do. Only the forward direction
// is given, so the up direction is left to LookRotation's default.
void LuaUtilityFunction::SetTransformForward(int32_t transID, float x, float y, float z) {
  SetOn(transID, [&](Transform& t) { t.set_rotation(Quaternion::LookRotation({x, y, z})); });
}

void LuaUtilityFunction::GetWorldPosition(int32_t transformID, float& x, float& y, float& z) {
  GetVector(transformID, [](const Transform& t) { return t.position(); }, x, y, z);
}

void LuaUtilityFunction::GetLocalPosition(int32_t transformID, float& x, float& y, float& z) {
  GetVector(transformID, [](const Transform& t) { return t.localPosition(); }, x, y, z);
}

void LuaUtilityFunction::GetLocalScale(int32_t transformID, float& x, float& y, float& z) {
  GetVector(transformID, [](const Transform& t) { return t.localScale(); }, x, y, z);
}

// The scale as seen in world space, with the parents' scales included. There is no matching setter
// here; SetLocalScale changes only the transform's own part.
void LuaUtilityFunction::GetLossyScale(int32_t transformID, float& x, float& y, float& z) {
  GetVector(transformID, [](const Transform& t) { return t.lossyScale(); }, x, y, z);
}

void LuaUtilityFunction::GetLocalEulerAngles(int32_t transformID, float& x, float& y, float& z) {
  GetVector(transformID, [](const Transform& t) { return t.localEulerAngles(); }, x, y, z);
}

void LuaUtilityFunction::GetWorldEulerAngles(int32_t transformID, float& x, float& y, float& z) {
  GetVector(transformID, [](const Transform& t) { return t.eulerAngles(); }, x, y, z);
}

void LuaUtilityFunction::GetLocalRotation(int32_t transformID, float& x, float& y, float& z, float& w) {
  GetRotation(transformID, [](const Transform& t) { return t.localRotation(); }, x, y, z, w);
}

void LuaUtilityFunction::GetWorldRotation(int32_t transformID, float& x, float& y, float& z, float& w) {
  GetRotation(transformID, [](const Transform& t) { return t.rotation(); }, x, y, z, w);
}

// Rotates the unit X axis by the world rotation, so the result is a direction and scale plays no
// part. The length of a vector given to SetTransformRight does not come back: (0, 2, 0) reads as
// (0, 1, 0).
void LuaUtilityFunction::GetTransformRight(int32_t transID, float& x, float& y, float& z) {
  GetVector(transID, [](const Transform& t) { return t.rotation() * Vector3{1, 0, 0}; }, x, y, z);
}

void LuaUtilityFunction::GetTransformUp(int32_t transID, float& x, float& y, float& z) {
  GetVector(transID, [](const Transform& t) { return t.rotation() * Vector3{0, 1, 0}; }, x, y, z);
}

// Forward is +Z, matching the axis that LookRotation aims in SetTransformForward.
void LuaUtilityFunction::GetTransformForward(int32_t transID, float& x, float& y, float& z) {
  GetVector(transID, [](const Transform& t) { return t.rotation() * Vector3{0, 0, 1}; }, x, y, z);
}

// Position and rotation may belong to two different transforms, or to one when both ids are equal.
// Both are looked up before anything is written, so a missing one leaves the other untouched.
void LuaUtilityFunction::SetLocalPositionAndRotation(int32_t pTransformID, int32_t rTransformID, float px, float py,
                                                     float pz, float rx, float ry, float rz, float rw) {
  Transform* p = TransformAt(pTransformID);
  Transform* r = TransformAt(rTransformID);
  if (p == nullptr || r == nullptr) return;
  p->set_localPosition({px, py, pz});
  r->set_localRotation({rx, ry, rz, rw});
}

// The same all-or-nothing rule as SetLocalPositionAndRotation, with the values taken in world
// space.
void LuaUtilityFunction::SetWorldPositionAndRotation(int32_t pTransformID, int32_t rTransformID, float px, float py,
                                                     float pz, float rx, float ry, float rz, float rw) {
  Transform* p = TransformAt(pTransformID);
  Transform* r = TransformAt(rTransformID);
  if (p == nullptr || r == nullptr) return;
  p->set_position({px, py, pz});
  r->set_rotation({rx, ry, rz, rw});
}

// Also all or nothing: if either id is missing, all seven outputs are zero, even those of the
// transform that exists. An rw of 0 together with zero rx, ry and rz therefore marks the whole
// reading as void.
void LuaUtilityFunction::GetLocalPositionAndRotation(int32_t pTransformID, int32_t rTransformID, float& px,
                                                     float& py, float& pz, float& rx, float& ry, float& rz,
                                                     float& rw) {
  const Transform* p = TransformAt(pTransformID);
  const Transform* r = TransformAt(rTransformID);
  const bool both = p != nullptr && r != nullptr;
  // The conditional evaluates only the chosen side, so a null pointer is never followed.
  Out(both ? p->localPosition() : Vector3::zero(), px, py, pz);
  Out(both ? r->localRotation() : Quaternion{0, 0, 0, 0}, rx, ry, rz, rw);
}

// World-space counterpart of GetLocalPositionAndRotation, with the same zeros in all outputs when
// one transform is missing.
void LuaUtilityFunction::GetWorldPositionAndRotation(int32_t pTransformID, int32_t rTransformID, float& px,
                                                     float& py, float& pz, float& rx, float& ry, float& rz,
                                                     float& rw) {
  const Transform* p = TransformAt(pTransformID);
  const Transform* r = TransformAt(rTransformID);
  const bool both = p != nullptr && r != nullptr;
  Out(both ? p->position() : Vector3::zero(), px, py, pz);
  Out(both ? r->rotation() : Quaternion{0, 0, 0, 0}, rx, ry, rz, rw);
}
