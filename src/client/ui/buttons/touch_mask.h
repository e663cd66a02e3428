#pragma once
// Keeps a node hidden for half a second of game time each time it is enabled (so a touch that opened the
// screen does not reach what lies under the node), or for good on channels that ask for the detailed
// loading.

#include <memory>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "engine/core/scene_object.h"
#include "engine/tasks/task.h"

class TouchMask final : public CachedWenkBehaviour {
 public:
  static constexpr float kHiddenSeconds = 0.5f;

  const char* TypeName() const override { return "TouchMask"; }

  // The node that is hidden and shown.
  std::shared_ptr<engine::SceneObject> go_node;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  static bool HiddenForGood();
  engine::Task HideAWhile();
};
