#pragma once
// Plays clips of the 2D sprite toolkit on the sprite of its object: steps frames by game time, calls
// AnimationEventTriggered on frames that carry an event and AnimationCompleted when a clip played once ends.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "widgets/sprites2d/sprite_animation_clip.h"

namespace widgets::sprites2d {

class SpriteAnimator final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "ZeltSpriteAnimator"; }

  std::vector<std::shared_ptr<SpriteAnimationClip>> library;
  int32_t defaultClipId = 0;
  bool playAutomatically = false;
  std::function<void(SpriteAnimator*, SpriteAnimationClip*)> AnimationCompleted;
  std::function<void(SpriteAnimator*, SpriteAnimationClip*, int32_t)> AnimationEventTriggered;

  std::shared_ptr<SpriteAnimationClip> GetClipByName(std::string_view name) const;
  // False when the library has no clip of that name.
  bool Play(std::string_view name);
  void Play(const std::shared_ptr<SpriteAnimationClip>& clip);
  void Stop();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool Playing() const { return playing_ && !paused_; }
  bool IsPlaying(std::string_view name) const;
  const std::shared_ptr<SpriteAnimationClip>& CurrentClip() const { return clip_; }
  int32_t CurrentFrame() const { return frame_; }
  float ClipFps() const { return clip_ ? clip_->fps : 0; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowFrame(int32_t frame);
  std::shared_ptr<SpriteAnimationClip> clip_;
  float time_ = 0;
  int32_t frame_ = -1;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace widgets::sprites2d
