/*
 * Stores local position, rotation and scale, and derives world values by walking up the owners'
 * parent chain. Local setters end in MarkChanged, which moves a process-wide epoch and flags the
 * subtree; world setters convert into the parent's space and then use the local ones. Pose() keeps
 * world position and rotation until that epoch moves, while scale and point conversions are
 * computed on each call. A transform without an owner acts as a root.
 */
#include "engine/core/transform.h"
#include <atomic>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {

std::shared_ptr<Transform> Transform::parent() const {
  auto owner = gameObject();
  if (!owner) return nullptr;
  auto p = owner->parent();
  return p ? p->transform() : nullptr;
}

Vector3 Transform::position() const { return Pose().position; }

const Transform::WorldPose& Transform::Pose() const {
  const uint64_t now = changeEpoch();
  // The cache starts at epoch 0 and the counter at 1, so the first read computes. A change to an
  // unrelated transform also makes it recompute, which spares tracking who depends on whom.
  if (pose_.epoch != now) {
    const auto p = parent();
    pose_.position = p ? p->TransformPoint(localPosition_) : localPosition_;
    pose_.rotation = p ? p->rotation() * localRotation_ : localRotation_;
    pose_.epoch = now;
  }
  return pose_;
}

void Transform::set_localPosition(Vector3 value) {
  localPosition_ = value;
  MarkChanged();
}

void Transform::set_localRotation(Quaternion value) {
  localRotation_ = value;
  MarkChanged();
}

void Transform::set_localScale(Vector3 value) {
  localScale_ = value;
  MarkChanged();
}

namespace {
std::atomic<uint64_t> g_changeEpoch{1};
}  // namespace

uint64_t Transform::changeEpoch() { return g_changeEpoch.load(std::memory_order_relaxed); }

void Transform::MarkChanged() {
  // Moved once per change, however large the subtree; the recursion below sets flags only.
  g_changeEpoch.fetch_add(1, std::memory_order_relaxed);
  MarkSubtree();
}

void Transform::MarkSubtree() {
  hasChanged_ = true;
  auto owner = gameObject();
  if (!owner) return;
  for (const auto& child : owner->children()) child->transform()->MarkSubtree();
}

void Transform::set_position(Vector3 world) {
  auto p = parent();
  set_localPosition(p ? p->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const { return Pose().rotation; }

void Transform::set_rotation(Quaternion world) {
  auto p = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left: under a parent
  // turned 30 degrees about y, a world turn of 90 about y is stored as 60.
  set_localRotation(p ? p->rotation().Inverse() * world : world);
}

// Multiplies the scales axis by axis and ignores rotation, so it is approximate when a turned
// object sits under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  auto p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  // Scale, then rotate, then move: unrotated, with scale 2 and position (5,0,0), the point (1,0,0)
  // becomes (7,0,0).
  const Vector3 inParent = localRotation_ * Vector3::Scale(local, localScale_) + localPosition_;
  auto p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint from the outermost ancestor inwards, in reverse order: (7,0,0) less 5,
// divided by 2, is (1,0,0) again. An axis scaled to 0 cannot be undone and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  auto p = parent();
  const Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
  const Vector3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
  auto safeDiv = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
  return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}

void Transform::SetParent(const std::shared_ptr<Transform>& newParent, bool worldPositionStays) {
  auto owner = gameObject();
  if (!owner) return;
  owner->SetParent(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int32_t Transform::childCount() const {
  auto owner = gameObject();
  return owner ? static_cast<int32_t>(owner->children().size()) : 0;
}

std::shared_ptr<Transform> Transform::GetChild(int32_t index) const {
  auto owner = gameObject();
  if (!owner || index < 0 || index >= static_cast<int32_t>(owner->children().size())) return nullptr;
  return owner->children()[static_cast<size_t>(index)]->transform();
}

std::shared_ptr<Transform> Transform::Find(std::string_view path) const {
  auto owner = gameObject();
  if (!owner) return nullptr;
  auto found = owner->FindChild(path);
  return found ? found->transform() : nullptr;
}

int32_t Transform::GetSiblingIndex() const {
  auto owner = gameObject();
  return owner ? owner->siblingIndex() : 0;
}

void Transform::SetSiblingIndex(int32_t index) {
  if (auto owner = gameObject()) owner->SetSiblingIndex(index);
}

// SceneObject::SetSiblingIndex clamps the index to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int32_t>::max()); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

std::shared_ptr<Transform> Transform::root() const {
  auto owner = gameObject();
  if (!owner) return nullptr;
  while (auto p = owner->parent()) owner = p;
  return owner->transform();
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (auto t = SharedAs<const Transform>(); t; t = t->parent()) {
    if (t.get() == &ancestor) return true;
  }
  return false;
}

void Transform::CopyFrom(const Component& source, const ObjectRemap&) {
  // The cast is unchecked: the source must be a Transform. The remap goes unused because there are
  // no references to other objects to copy.
  const auto& other = static_cast<const Transform&>(source);
  localPosition_ = other.localPosition_;
  localRotation_ = other.localRotation_;
  localScale_ = other.localScale_;
  MarkChanged();
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
  set_position(position() + (relativeTo == Space::Self ? rotation() * translation : translation));
}

void Transform::Rotate(Vector3 eulerAngles, Space relativeTo) {
  const Quaternion turn = Quaternion::Euler(eulerAngles);
  // Multiplying on the right turns about the transform's own axes, on the left about the world's.
  if (relativeTo == Space::Self) set_localRotation(localRotation() * turn);
  else set_rotation(turn * rotation());
}

}  // namespace engine
