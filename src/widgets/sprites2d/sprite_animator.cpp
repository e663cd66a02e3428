/*
 * Plays a clip by turning game time into a frame number and giving that frame's sprite id to the
 * BaseSprite on the same object. Play resets the state and shows frame 0 at once; Update then
 * derives the frame from the total time, so a slow update may skip frames and their events.
 * ShowFrame is the one place that changes the sprite and raises frame events.
 */
#include "widgets/sprites2d/sprite_animator.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "widgets/sprites2d/base_sprite.h"

namespace widgets::sprites2d {

std::shared_ptr<SpriteAnimationClip> SpriteAnimator::GetClipByName(std::string_view name) const {
  for (const auto& clip : library) {
    if (clip && clip->name() == name) return clip;
  }
  return nullptr;
}

bool SpriteAnimator::Play(std::string_view name) {
  auto clip = GetClipByName(name);
  if (!clip) return false;
  Play(clip);
  return true;
}

void SpriteAnimator::Play(const std::shared_ptr<SpriteAnimationClip>& clip) {
  clip_ = clip;
  time_ = 0;
  // No frame is -1, so ShowFrame(0) below does not take the first frame as already shown, even
  // when the same clip is replayed.
  frame_ = -1;
  playing_ = clip != nullptr && !clip->frames.empty();
  paused_ = false;
  if (playing_) ShowFrame(0);
}

void SpriteAnimator::Stop() {
  playing_ = false;
  paused_ = false;
}

bool SpriteAnimator::IsPlaying(std::string_view name) const { return Playing() && clip_ && clip_->name() == name; }

void SpriteAnimator::Start() {
  if (playAutomatically && defaultClipId >= 0 && defaultClipId < static_cast<int32_t>(library.size())) {
    Play(library[static_cast<size_t>(defaultClipId)]);
  }
}

void SpriteAnimator::ShowFrame(int32_t frame) {
  // Update asks for the same frame many times while it lasts; this check lets its event fire once
  // per showing.
  if (frame == frame_ || !clip_) return;
  frame_ = frame;
  const auto& f = clip_->frames[static_cast<size_t>(frame)];
  if (auto sprite = gameObject()->GetComponent<BaseSprite>()) sprite->set_spriteId(f.spriteId);
  if (f.triggerEvent && AnimationEventTriggered) {
    auto clip = clip_;  // the call-back may play another clip
    AnimationEventTriggered(this, clip.get(), frame);
  }
}

void SpriteAnimator::Update() {
  if (!Playing() || !clip_ || clip_->fps <= 0) return;
  const auto count = static_cast<int32_t>(clip_->frames.size());
  time_ += world()->time().deltaTime * clip_->fps;
  const auto step = static_cast<int32_t>(std::floor(time_));
  switch (clip_->wrapMode) {
    case SpriteAnimationClip::WrapMode::Loop:
      ShowFrame(step % count);
      break;
    case SpriteAnimationClip::WrapMode::PingPong: {
      // The end frames are not doubled: 4 frames give a period of 6 and the order 0 1 2 3 2 1,
      // where step 4 maps to 6 - 4 = 2. One frame would give 0, so the period is at least 1.
      const int32_t period = std::max(1, count * 2 - 2);
      const int32_t at = step % period;
      ShowFrame(at < count ? at : period - at);
      break;
    }
    case SpriteAnimationClip::WrapMode::Once:
    case SpriteAnimationClip::WrapMode::Single:
      // Single ends at the first update and stays on frame 0, which Play showed. Once ends when
      // the time has passed its last frame.
      if (step >= count || clip_->wrapMode == SpriteAnimationClip::WrapMode::Single) {
        if (clip_->wrapMode == SpriteAnimationClip::WrapMode::Once) ShowFrame(count - 1);
        playing_ = false;
        if (AnimationCompleted) {
          auto clip = clip_;
          AnimationCompleted(this, clip.get());
        }
      } else {
        ShowFrame(step);
      }
      break;
  }
}

}  // namespace widgets::sprites2d
