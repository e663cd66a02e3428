#pragma once
// Plays an animation clip on one of the system's cameras (the UI, popup or scene camera), each time it is
// enabled, while the scripts allow camera animations (DataForKesp.canPlayCameraAnimation).

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace engine {
class Animation;
class AnimationClip;
}  // namespace engine

namespace CS {

enum class CameraType : int32_t { UICamera = 0, PopCamera = 1, MainCamera = 2 };

class CameraAnimation final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override;

  std::shared_ptr<engine::AnimationClip> animationClip;
  CameraType cameraType = CameraType::MainCamera;
  // The animation component on the chosen camera's object, found or added at start.
  std::shared_ptr<engine::Animation> aniCamera;
  std::string clipName;

  // Cross-fades the camera to the clip when allowed and the camera was found.
  void PlayAnimation();

 protected:
  void Start() override;
  void OnEnable() override { PlayAnimation(); }
};

}  // namespace CS
