/*
 * Plays a flip-book by changing the sprite name of the Sprite on the same object.
 * RebuildSpriteList collects the frame names, Update turns elapsed time into index steps, and Show
 * applies the current name. The names are copies, so a changed prefix or atlas counts only after
 * another rebuild.
 */
#include "widgets/sprites/sprite_animation.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "widgets/sprites/atlas.h"
#include "widgets/sprites/sprite.h"

namespace widgets {

Sprite* SpriteAnimation::sprite() const {
  auto owner = gameObject();
  auto s = owner ? owner->GetComponent<Sprite>() : nullptr;
  return s.get();
}

void SpriteAnimation::RebuildSpriteList() {
  names_.clear();
  Sprite* s = sprite();
  if (s == nullptr || !s->atlas()) return;
  for (const auto& entry : s->atlas()->spriteList()) {
    if (namePrefix.empty() || entry.name.rfind(namePrefix, 0) == 0) names_.push_back(entry.name);
  }
  // Names sort by character, not by number: "run10" comes before "run2", so numbered frames need
  // leading zeros.
  std::sort(names_.begin(), names_.end());
}

void SpriteAnimation::ResetToBeginning() {
  playing_ = true;
  index_ = 0;
  delta_ = 0;
  Show();
}

void SpriteAnimation::Show() {
  Sprite* s = sprite();
  if (s == nullptr || names_.empty()) return;
  s->set_spriteName(names_[static_cast<size_t>(index_)]);
  if (pixelPerfect) s->MakePixelPerfect();
}

void SpriteAnimation::Update() {
  if (!playing_ || names_.size() < 2 || framesPerSecond <= 0) return;
  delta_ += world()->time().deltaTime;
  const float step = 1.0f / static_cast<float>(framesPerSecond);
  while (delta_ >= step && playing_) {
    // Subtracting keeps the remainder for the next update. At 10 frames per second, 0.25 s
    // advances two frames and leaves 0.05 s.
    delta_ -= step;
    if (index_ + 1 >= static_cast<int32_t>(names_.size())) {
      if (!loop) {
        // The index stays on the last frame, so Play alone would stop here again; ResetToBeginning
        // starts the run over.
        playing_ = false;
        break;
      }
      index_ = 0;
    } else {
      ++index_;
    }
    Show();
  }
}

}  // namespace widgets
