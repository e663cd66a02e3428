/*
 * Shows a numbered series of sprite names in turn, driven by frame time. Each enable runs Play,
 * which resets the timers and builds the names; Update then waits out the delay, changes the name
 * each time PerFrameTime is passed and calls PassEnded after the last. There the book loops at
 * once, pauses through `play`, or switches itself or its object off.
 */
#include "client/ui/flipbooks/frame_animation.h"

#include "client/core/text/composite_format.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "widgets/sprites/sprite.h"

using TemplatePlugins::Utility::SceneHelperFunc;

void FrameAnimation::Awake() { FrameSprite = gameObject()->GetComponent<widgets::Sprite>(); }

void FrameAnimation::OnEnable() { Play(); }

void FrameAnimation::Play() {
  fFireTime = 0;
  fStopTime = 0;
  fDelayTime = 0;
  iIndexFrame = 0;
  play = true;
  // Emptied first: a format that fails leaves no frames rather than the old ones.
  fileNameArray.clear();
  // Built aside, so that a throw halfway leaves fileNameArray empty and not half filled.
  std::vector<std::string> names;
  names.reserve(FrameNumber > 0 ? static_cast<size_t>(FrameNumber) : 0);
  for (int32_t i = 0; i < FrameNumber; ++i) names.push_back(hx::FormatV(FileName, i));
  fileNameArray = std::move(names);
  Show(0);
}

void FrameAnimation::Show(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= fileNameArray.size()) return;
  SceneHelperFunc::ChangeSprite(FrameSprite, fileNameArray[static_cast<size_t>(index)]);
}

void FrameAnimation::Update() {
  if (fileNameArray.empty()) return;
  const float delta = world()->time().deltaTime;
  if (!play) {
    if (!loop) return;
    fStopTime += delta;
    if (fStopTime > playInterval) {
      play = true;
      // The next pass starts on its first frame.
      Show(0);
    }
    return;
  }
  // Only Play resets this time, so the delay comes once per enable and not before each pass.
  if (fDelayTime < delay) {
    fDelayTime += delta;
    return;
  }
  fFireTime += delta;
  if (!(fFireTime > PerFrameTime)) return;
  fFireTime = 0;
  ++iIndexFrame;
  if (iIndexFrame < static_cast<int32_t>(fileNameArray.size())) {
    Show(iIndexFrame);
  } else {
    PassEnded();
  }
}

void FrameAnimation::PassEnded() {
  iIndexFrame = 0;
  if (!loop) {
    if (disableWhenFinished) {
      SceneHelperFunc::SetActive(gameObject(), false);
    } else {
      set_enabled(false);
    }
  } else if (playInterval > 0) {
    // The last frame stays shown through the pause.
    play = false;
    fStopTime = 0;
  } else {
    Show(0);
  }
}
