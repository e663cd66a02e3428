#pragma once
// Keeps a UI element over a scene object, every frame, at the object's place as the UI sees it (plus an
// offset in the scene). When the object is gone or not active itself the element goes too: back to the
// object pool when it came from there, else destroyed.

#include <memory>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "engine/core/math.h"

namespace CS {

class GlivFollowSceneObj final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override;

  std::shared_ptr<engine::Transform> followOBJ;
  engine::Vector3 offset;
  bool isGameObjectPoolObj = false;

  const std::shared_ptr<engine::Transform>& FollowOBJ() const { return followOBJ; }
  void set_FollowOBJ(std::shared_ptr<engine::Transform> value) { followOBJ = std::move(value); }
  engine::Vector3 Offset() const { return offset; }
  void set_Offset(engine::Vector3 value) { offset = value; }

 protected:
  void Update() override;
};

}  // namespace CS
