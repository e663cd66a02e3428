#pragma once
// Steps a sprite widget through the atlas sprites whose names start with `namePrefix` (in name order) at
// `framesPerSecond` of game time, looping or once.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace widgets {

class Sprite;

class SpriteAnimation final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "GlivSpriteAnimation"; }

  int32_t framesPerSecond = 30;
  std::string namePrefix;
  bool loop = true;
  bool pixelPerfect = true;

  bool isPlaying() const { return playing_; }
  int32_t frameIndex() const { return index_; }
  size_t frameCount() const { return names_.size(); }
  void Play() { playing_ = true; }
  void Pause() { playing_ = false; }
  // Back to the first frame, shown at once.
  void ResetToBeginning();
  void RebuildSpriteList();

 protected:
  void Start() override { RebuildSpriteList(); }
  void Update() override;

 private:
  Sprite* sprite() const;
  void Show();
  std::vector<std::string> names_;
  int32_t index_ = 0;
  float delta_ = 0;
  bool playing_ = true;
};

}  // namespace widgets
