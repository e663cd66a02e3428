/*
 * Turns the clicks, hovers and presses that match the trigger into Play, which starts the target's
 * tweens of one group in the chosen direction.
 */
#include "widgets/controls/play_tween.h"

#include "engine/core/scene_object.h"

namespace widgets {

void PlayTween::Play(bool forward) {
  auto target = tweenTarget ? tweenTarget : gameObject();
  if (!engine::Alive(target)) return;
  if (!target->activeSelf()) target->SetActive(true);
  const auto tweens = includeChildren ? target->GetComponentsInChildren<Tweener>(true) : target->GetComponents<Tweener>();
  for (const auto& tween : tweens) {
    if (tween->tweenGroup != tweenGroup) continue;
    bool direction = forward;
    // Reverse flips the request, so a hover that ends, passed as false, plays forward.
    if (playDirection == Tweener::Direction::Reverse) direction = !forward;
    if (playDirection == Tweener::Direction::Toggle) {
      // Toggle ignores both the requested direction and resetOnPlay.
      tween->Toggle();
    } else {
      if (resetOnPlay) {
        tween->Play(direction);
        tween->ResetToBeginning();
      }
      tween->Play(direction);
    }
    // Each matching tween gets its own copy of the finish callbacks, so three matching tweens hold
    // three copies of each. Tweens of other groups were skipped above and get none.
    for (const auto& entry : onFinished) tween->onFinished.push_back(EventDelegate(entry.callback, true));
  }
}

void PlayTween::OnClick() {
  if (enabled() && trigger == Trigger::OnClick) Play(true);
}

void PlayTween::OnHover(bool isOver) {
  if (!enabled()) return;
  if (trigger == Trigger::OnHover || (trigger == Trigger::OnHoverTrue && isOver) || (trigger == Trigger::OnHoverFalse && !isOver)) {
    Play(isOver);
  }
}

void PlayTween::OnPress(bool isPressed) {
  if (!enabled()) return;
  if (trigger == Trigger::OnPress || (trigger == Trigger::OnPressTrue && isPressed) || (trigger == Trigger::OnPressFalse && !isPressed)) {
    Play(isPressed);
  }
}

}  // namespace widgets
