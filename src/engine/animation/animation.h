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

// Which states a Play stops (the engine's numbering).
enum class PlayMode : int32_t { StopSameLayer = 0, StopAll = 4 };
// When a queued play starts: after the states playing now have ended, or at once.
enum class QueueMode : int32_t { CompleteOthers = 0, PlayNow = 2 };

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
  bool Play(std::string_view name, PlayMode mode);
  // Plays the clip once the others have ended (CompleteOthers) or at once; false when there is no such clip.
  bool PlayQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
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
  std::vector<std::string> queued_;
};

}  // namespace engine
