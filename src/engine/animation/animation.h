#pragma once
// The legacy animation component: named clips (states, in the order they were added), playing one or
// cross-fading to another, with time advancing by the frame's game time while the component is enabled.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_state.h"
#include "engine/core/component.h"

namespace engine {

class Animation final : public WenkBehaviour {
 public:
  const char* TypeName() const override { return "Animation"; }

  std::shared_ptr<AnimationClip> clip;  // the default clip
  bool playAutomatically = true;
  WrapMode wrapMode = WrapMode::Default;

  // Adding under an existing name replaces that state's clip.
  void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
  void RemoveClip(std::string_view name);
  std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
  std::shared_ptr<AnimationState> GetState(std::string_view name) const;
  int32_t GetClipCount() const { return static_cast<int32_t>(states_.size()); }
  const std::vector<std::shared_ptr<AnimationState>>& states() const { return states_; }

  // False when there is no such clip. Play stops every other state.
  bool Play();
  bool Play(std::string_view name);
  void CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  void Rewind();
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::vector<std::shared_ptr<AnimationState>> states_;
};

}  // namespace engine
