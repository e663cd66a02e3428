#pragma once
// Position, rotation and scale of a scene object, local to its parent; the hierarchy itself is the scene
// object's, and the transform offers it under the engine's usual names.

#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// The space a move or turn is given in: the parent's world, or the transform's own axes.
enum class Space : int32_t { World = 0, Self = 1 };

class Transform final : public Component {
 public:
  const char* TypeName() const override { return "Transform"; }

  Vector3 localPosition() const { return localPosition_; }
  void set_localPosition(Vector3 value);
  Quaternion localRotation() const { return localRotation_; }
  void set_localRotation(Quaternion value);
  Vector3 localScale() const { return localScale_; }
  void set_localScale(Vector3 value);
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localEulerAngles(Vector3 deg) { set_localRotation(Quaternion::Euler(deg)); }

  Vector3 position() const;
  void set_position(Vector3 world);
  Quaternion rotation() const;
  void set_rotation(Quaternion world);
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  // Both world values in one call.
  void GetPositionAndRotation(Vector3& worldPosition, Quaternion& worldRotation) const {
    const WorldPose& pose = Pose();
    worldPosition = pose.position;
    worldRotation = pose.rotation;
  }

  // Moves by `translation`, given along the transform's own axes (Self) or in world space.
  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  // Turns by Euler angles in degrees, about the transform's own axes (Self) or the world's.
  void Rotate(Vector3 eulerAngles, Space relativeTo = Space::Self);

  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

  // Hierarchy.
  std::shared_ptr<Transform> parent() const;
  void SetParent(const std::shared_ptr<Transform>& parent, bool worldPositionStays = true);
  int32_t childCount() const;
  std::shared_ptr<Transform> GetChild(int32_t index) const;  // null outside 0..childCount-1
  std::shared_ptr<Transform> Find(std::string_view path) const;  // "a/b" below this transform
  int32_t GetSiblingIndex() const;
  void SetSiblingIndex(int32_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  std::shared_ptr<Transform> root() const;
  bool IsChildOf(const Transform& ancestor) const;

  void CopyFrom(const Component& source, const ObjectRemap& remap) override;

  // Set by any change of this transform, of an ancestor, or of the parent itself; whoever watches it
  // (the widget toolkit) clears it. New transforms start changed.
  bool hasChanged() const { return hasChanged_; }
  void set_hasChanged(bool changed) { hasChanged_ = changed; }
  // Marks this transform and every descendant changed.
  void MarkChanged();
  // Goes up with every change of any transform; a watcher that saw no change of it can skip its checks.
  static uint64_t changeEpoch();

 private:
  void MarkSubtree();
  // The world position and rotation, kept until any transform changes (the change epoch moves on): hot
  // paths read them far more often than the scene moves.
  struct WorldPose {
    uint64_t epoch = 0;
    Vector3 position;
    Quaternion rotation;
  };
  const WorldPose& Pose() const;

  mutable WorldPose pose_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  bool hasChanged_ = true;
};

}  // namespace engine
