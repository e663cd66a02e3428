#pragma once
// The base of widgets and panels: an alpha that multiplies down the hierarchy, world corners, and anchors
// that tie each side to a side of another rectangle (a widget, a panel, the root's screen, a camera's
// view or a plain object's position) with a relative place and an absolute offset.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class Transform;
}

namespace widgets {

class Root;

class LayoutRect : public engine::WenkBehaviour {
 public:
  struct AnchorPoint {
    std::shared_ptr<engine::Transform> target;
    float relative = 0;    // 0: the target's left (bottom) edge, 1: its right (top) edge
    int32_t absolute = 0;  // offset in the parent's units
    bool active() const { return target != nullptr; }
    void Set(std::shared_ptr<engine::Transform> t, float rel, int32_t abs) {
      target = std::move(t);
      relative = rel;
      absolute = abs;
    }
  };
  enum class AnchorUpdate : int32_t { OnEnable = 0, OnUpdate = 1, OnStart = 2 };

  AnchorPoint leftAnchor, rightAnchor, bottomAnchor, topAnchor;
  AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;

  ~LayoutRect() override;

  virtual float alpha() const = 0;
  virtual void set_alpha(float value) = 0;
  // This rectangle's alpha times its parent rectangle's, computed once per frame.
  float CalculateFinalAlpha(int64_t frame);
  // Bottom-left, top-left, top-right, bottom-right, in world space.
  virtual std::array<engine::Vector3, 4> worldCorners() const = 0;

  bool isAnchored() const {
    return leftAnchor.active() || rightAnchor.active() || bottomAnchor.active() || topAnchor.active();
  }
  void UpdateAnchors();
  // Goes up with every alpha change of any rectangle (a change reaches the final alpha of all below).
  static uint64_t alphaEpoch();

  // The nearest rectangle above this one (null at the top); refreshed when the hierarchy changes.
  LayoutRect* parentRect();
  engine::Transform* cachedTransform() const { return transform_; }
  // The root this rectangle is under, null when none.
  Root* root() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // Applies anchored sides (in the parent's space); `sides` has bit 0 left, 1 bottom, 2 right, 3 top.
  virtual void OnAnchor(float left, float bottom, float right, float top, uint32_t sides) = 0;
  // The parent rectangle should be looked up again (hierarchy change).
  void InvalidateParent();
  static void NoteAlphaChanged();
  virtual void OnParentAlphaChanged() {}

  engine::Transform* transform_ = nullptr;

 private:
  void DetachChildren();
  void SetParentRect(LayoutRect* parent);

  LayoutRect* parent_ = nullptr;
  bool parentKnown_ = false;
  uint64_t parentRevision_ = 0;
  std::vector<LayoutRect*> children_;  // rectangles whose parent this is
  float finalAlpha_ = 1;
  int64_t alphaFrame_ = -1;
  bool started_ = false;
};

// World corners of whatever an anchor may target (see LayoutRect); false for a missing target.
bool AnchorTargetCorners(const engine::Transform& target, const engine::Transform* relativeTo,
                         std::array<engine::Vector3, 4>& corners);

}  // namespace widgets
