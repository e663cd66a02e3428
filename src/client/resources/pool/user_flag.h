#pragma once
// The in-use flag of a pooled scene object. Releasing it hides the object (deactivates it, or, keeping it
// active, switches its animated parts off and parks it far away) and starts a countdown of 60 one-second
// ticks, after which the object is destroyed; taking it shows the object and stops the countdown.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/core/scheduler/update_component.h"

namespace engine {
class Animation;
class Animator;
}  // namespace engine

namespace widgets {
class Tweener;
}  // namespace widgets

class UserFlag final : public CachedWenkBehaviour, public UpdateComponent {
 public:
  static constexpr int32_t kReleasedTicks = 60;
  static constexpr const char* kUnUsing = "UnUsing";

  UserFlag();
  const char* TypeName() const override { return "UserFlag"; }

  bool User() const { return user; }
  void set_User(bool value) { user = value; }

  // Marks the object in use, shows it and stops the countdown; a delayed release still pending is
  // cancelled, so an object in use is never hidden or destroyed.
  void Using();
  void UnUsing();
  // The object's animated parts on or off: its own and all its descendants' animation players, animators
  // and tweeners, and the objects that carry particle systems. They are gathered on the first call and
  // kept for the flag's life; parts added later are not switched.
  void SetAnimationActive(bool active);

  // One-second tick: counts down while released and destroys the object on the last tick.
  void update(float deltaTime, float fixedDeltaTime, float realDeltaTime) override;

  bool user = false;
  // true: stays active when released (animated parts off, parked); false: deactivated.
  bool NotSetActive = false;
  // Ticks left before the object is destroyed; 0 or less: never.
  int32_t destroyOntime = -1;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::SceneObject> Owner() const;
  void GatherAnimatedParts();

  bool registered_ = false;
  bool gathered_ = false;
  // Weak: the parts belong to the object and its children, which may be destroyed on their own.
  std::vector<std::weak_ptr<engine::Animation>> animations_;
  std::vector<std::weak_ptr<engine::Animator>> animators_;
  std::vector<std::weak_ptr<widgets::Tweener>> tweeners_;
  std::vector<std::weak_ptr<engine::SceneObject>> particles_;
};
