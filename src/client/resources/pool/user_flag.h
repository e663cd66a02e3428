#pragma once
// The in-use flag of a pooled scene object. Releasing it hides the object (deactivates it, or, keeping it
// active, switches its animated parts off and parks it far away) and starts a countdown of 60 one-second
// ticks, after which the object is destroyed; taking it shows the object and stops the countdown.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/core/scheduler/update_component.h"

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
  // The object's animated parts on or off. The engine and toolkit types they are made of (animation
  // players, animators, tweeners, particle systems) are gathered here once they exist in the engine; until
  // then an object kept active has none to switch.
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
  bool registered_ = false;
};
