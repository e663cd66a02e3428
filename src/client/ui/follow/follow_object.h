#pragma once
// Makes a scene object stand where another stands, turned as it is turned, every frame; a fish model with
// a "fish/rot" node is then turned the right way up about its own z. When the target is gone the
// component removes itself.

#include <memory>

#include "client/core/scheduler/cached_wenk_behaviour.h"

class FollowObject final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override;

  std::shared_ptr<engine::Transform> target;
  // Turn the model over when its up axis points up (else when it points down).
  bool boatFishFollowRot = false;
  // Whether the model is turned at all; off for objects without a "fish/rot" node.
  bool boatFishFollowBeRot = true;

  const std::shared_ptr<engine::Transform>& Target() const { return target; }
  void set_Target(std::shared_ptr<engine::Transform> value) { target = std::move(value); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
