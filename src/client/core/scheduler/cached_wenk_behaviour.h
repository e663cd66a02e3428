#pragma once
// Component bases many components share.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

// Keeps its transform and scene object at hand; subclasses with a creation step of their own call this one first.
class CachedWenkBehaviour : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "CachedWenkBehaviour"; }

  std::shared_ptr<engine::Transform> CachedTransform;
  std::shared_ptr<engine::SceneObject> CachedGameObject;

 protected:
  void Awake() override {
    CachedTransform = transform();
    CachedGameObject = gameObject();
  }
};

// No fields, no behaviour: something for a host scene object to run its tasks on.
class NullBehaviour final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "NullBehaviour"; }
};
