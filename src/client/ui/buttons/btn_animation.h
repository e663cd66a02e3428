#pragma once
// A button that plays a press clip and a release clip on its legacy animation and enlarges its touch area
// (its box collider) 1.3 times while it is held. The three clips are shared by every such button: the first
// one to start loads them through the resource manager and keeps them for the life of the process.

#include <memory>
#include <string>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/tasks/task.h"
#include "widgets/input/input_handler.h"

class BtnAnimation final : public engine::WenkBehaviour, public widgets::InputHandler {
 public:
  const char* TypeName() const override { return "BtnAnimation"; }

  // The extension argument of the clip loads (the loader goes by the bare path).
  static inline const std::string extension = ".anim";
  // The clips' resource paths; each is added to the animation under the path's last part.
  static inline const std::string kPressPath = "gefx/button_tyan_anxia";
  static inline const std::string kRestPath = "gefx/button_tyan_normal";
  static inline const std::string kReleasePath = "gefx/button_tyan_songkai";
  static inline const std::string kPressClip = "button_tyan_anxia";
  static inline const std::string kRestClip = "button_tyan_normal";
  static inline const std::string kReleaseClip = "button_tyan_songkai";
  static constexpr float kPressedScale = 1.3f;

  // Taken from the object at start.
  std::shared_ptr<engine::Animation> _btnAnimation;
  std::shared_ptr<engine::BoxCollider> _btnBoxCollision;
  // The collider's size at start (the template names it "__btnBoxCollisionOldSize").
  engine::Vector3 _btnBoxCollisionOldSize;

  // The shared press, rest and release clips.
  static inline std::shared_ptr<engine::AnimationClip> AnxiaClip;
  static inline std::shared_ptr<engine::AnimationClip> NormalClip;
  static inline std::shared_ptr<engine::AnimationClip> SongkaiClip;
  static void ResetStatics();

  void OnPress(bool isPressed) override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static engine::Task LoadClips(std::weak_ptr<BtnAnimation> self);
};
