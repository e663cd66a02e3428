/*
 * Links each rectangle to the nearest active one above it and uses that link to multiply alphas
 * down the tree. Anchors are worked out separately: the target's world corners are brought into
 * the parent's space, each side gets a value there, and OnAnchor applies the result. Awake must
 * have stored the transform before anchors can be placed.
 */
#include "widgets/core/layout_rect.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "widgets/core/root.h"

namespace widgets {
namespace {
uint64_t g_alphaEpoch = 1;
}  // namespace

LayoutRect::~LayoutRect() = default;

uint64_t LayoutRect::alphaEpoch() { return g_alphaEpoch; }
void LayoutRect::NoteAlphaChanged() { ++g_alphaEpoch; }

void LayoutRect::Awake() { transform_ = transform().get(); }

void LayoutRect::OnEnable() {
  InvalidateParent();
  if (updateAnchors == AnchorUpdate::OnEnable) UpdateAnchors();
}

void LayoutRect::OnDisable() {
  SetParentRect(nullptr);
  // The hierarchy revision need not move when a rectangle is disabled, so the cached answer is
  // dropped by hand.
  parentKnown_ = false;
  DetachChildren();
}

void LayoutRect::OnDestroy() {
  SetParentRect(nullptr);
  DetachChildren();
}

void LayoutRect::Start() {
  started_ = true;
  // Rectangles that follow their anchors every update are also placed here, ahead of their first
  // Update.
  if (updateAnchors != AnchorUpdate::OnEnable) UpdateAnchors();
}

void LayoutRect::Update() {
  if (started_ && updateAnchors == AnchorUpdate::OnUpdate && isAnchored()) UpdateAnchors();
}

void LayoutRect::DetachChildren() {
  for (LayoutRect* child : children_) {
    // Children forget this rectangle, so no pointer to it outlives it, and they search again on
    // their next parentRect call.
    child->parent_ = nullptr;
    child->parentKnown_ = false;
  }
  children_.clear();
}

void LayoutRect::SetParentRect(LayoutRect* parent) {
  if (parent_ == parent) return;
  // Both ends of the link change together: a rectangle is in the child list of its current parent
  // and of no other.
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
}

void LayoutRect::InvalidateParent() { parentKnown_ = false; }

LayoutRect* LayoutRect::parentRect() {
  const uint64_t revision = engine::SceneObject::hierarchyRevision();
  if (parentKnown_ && parentRevision_ == revision) return parent_;
  parentRevision_ = revision;
  LayoutRect* found = nullptr;
  auto owner = gameObject();
  for (auto node = owner ? owner->parent() : nullptr; node; node = node->parent()) {
    for (const auto& c : node->components()) {
      auto* rect = dynamic_cast<LayoutRect*>(c.get());
      // A disabled or destroyed rectangle is passed over, so its children attach to the next one
      // above.
      if (rect != nullptr && !rect->destroyed() && rect->isActiveAndEnabled()) {
        found = rect;
        break;
      }
    }
    if (found != nullptr) break;
  }
  SetParentRect(found);
  parentKnown_ = true;
  return parent_;
}

float LayoutRect::CalculateFinalAlpha(int64_t frame) {
  // The first call in a frame fixes the result: 0.5 under a parent of 0.5 gives 0.25, and an alpha
  // changed later shows with the next frame number.
  if (alphaFrame_ != frame) {
    alphaFrame_ = frame;
    LayoutRect* parent = parentRect();
    finalAlpha_ = parent != nullptr ? parent->CalculateFinalAlpha(frame) * alpha() : alpha();
  }
  return finalAlpha_;
}

Root* LayoutRect::root() const {
  for (auto node = gameObject(); node; node = node->parent()) {
    if (auto r = node->GetComponent<Root>()) return r.get();
  }
  return nullptr;
}

bool AnchorTargetCorners(const engine::Transform& target, const engine::Transform* relativeTo,
                         std::array<engine::Vector3, 4>& corners) {
  auto owner = target.gameObject();
  if (!owner || owner->destroyed()) return false;
  // The order matters when an object has several of these: a rectangle wins over a root, and a
  // root over a camera.
  if (auto rect = owner->GetComponent<LayoutRect>()) {
    corners = rect->worldCorners();
    return true;
  }
  if (auto root = owner->GetComponent<Root>()) {
    corners = root->screenCorners();
    return true;
  }
  if (auto camera = owner->GetComponent<engine::Camera>()) {
    // The view at the depth of the anchored object.
    const float depth = relativeTo != nullptr ? camera->WorldToViewportPoint(relativeTo->position()).z : 0;
    corners = {camera->ViewportToWorldPoint({0, 0, depth}), camera->ViewportToWorldPoint({0, 1, depth}),
               camera->ViewportToWorldPoint({1, 1, depth}), camera->ViewportToWorldPoint({1, 0, depth})};
    return true;
  }
  const engine::Vector3 p = target.position();
  // A plain object is a point, so the relative place has no effect and just the offset counts.
  corners = {p, p, p, p};
  return true;
}

void LayoutRect::UpdateAnchors() {
  if (!isAnchored() || transform_ == nullptr) return;
  auto parent = transform_->parent();
  float values[4] = {0, 0, 0, 0};  // left, bottom, right, top
  uint32_t sides = 0;
  const AnchorPoint* points[4] = {&leftAnchor, &bottomAnchor, &rightAnchor, &topAnchor};
  for (int i = 0; i < 4; ++i) {
    const AnchorPoint& a = *points[i];
    if (!a.active()) continue;
    std::array<engine::Vector3, 4> corners;
    // A side without usable corners stays out of the mask, so OnAnchor can tell it from a side at
    // 0.
    if (!AnchorTargetCorners(*a.target, transform_, corners)) continue;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int c = 0; c < 4; ++c) {
      // A turned target has no fixed leftmost corner, so the bounds are taken over all four.
      const engine::Vector3 local = parent ? parent->InverseTransformPoint(corners[c]) : corners[c];
      if (c == 0 || local.x < minX) minX = local.x;
      if (c == 0 || local.x > maxX) maxX = local.x;
      if (c == 0 || local.y < minY) minY = local.y;
      if (c == 0 || local.y > maxY) maxY = local.y;
    }
    const bool horizontal = i == 0 || i == 2;
    // With bounds -640 to 640, relative 1 and absolute -10 give -640 + 1280 - 10 = 630.
    values[i] = horizontal ? minX + (maxX - minX) * a.relative + static_cast<float>(a.absolute)
                           : minY + (maxY - minY) * a.relative + static_cast<float>(a.absolute);
    sides |= 1u << i;
  }
  if (sides != 0) OnAnchor(values[0], values[1], values[2], values[3], sides);
}

}  // namespace widgets
