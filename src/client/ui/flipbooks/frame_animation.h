#pragma once
// A flip-book of sprite names on a UI sprite widget: FileName is a composite format whose {0} takes the
// frame index, each frame shows for just over PerFrameTime seconds, and after the last one the book plays
// again (after a pause of playInterval seconds, when set, starting on frame 0 again), or stops: the
// component disables itself, or deactivates its object with disableWhenFinished. Every enable restarts it
// from frame 0 and waits `delay` seconds before the first change. Without frames it does nothing.
// Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace widgets {
class Sprite;
}

class FrameAnimation final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "FrameAnimation"; }

  // Back to frame 0: the names made anew from FileName, name 0 shown, the delay waited again.
  void Play();

  int32_t FrameNumber = 0;
  float PerFrameTime = 0;
  std::string FileName;
  bool loop = true;
  // Pause between two passes when looping; 0: none.
  float playInterval = 0;
  // Seconds before the first change after each start.
  float delay = 0;
  bool disableWhenFinished = false;
  // The widget on the same object, found at creation.
  std::shared_ptr<widgets::Sprite> FrameSprite;
  // Running; false during the pause between passes.
  bool play = true;
  float fFireTime = 0;
  float fStopTime = 0;
  float fDelayTime = 0;
  int32_t iIndexFrame = 0;
  std::vector<std::string> fileNameArray;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Show(int32_t index);
  void PassEnded();
};
