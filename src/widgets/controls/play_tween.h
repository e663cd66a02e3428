#pragma once
// Plays the tweens of a target (of one tween group, optionally with its children's) when the control's
// object is clicked, hovered or pressed.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "widgets/core/event_delegate.h"
#include "widgets/input/input_handler.h"
#include "widgets/tweens/tweener.h"

namespace widgets {

class PlayTween final : public engine::WenkBehaviour, public InputHandler {
 public:
  enum class Trigger : int32_t { OnClick = 0, OnHover = 1, OnPress = 2, OnHoverTrue = 3, OnHoverFalse = 4, OnPressTrue = 5, OnPressFalse = 6 };

  const char* TypeName() const override { return "GlivPlayTween"; }

  std::shared_ptr<engine::SceneObject> tweenTarget;  // null: the own object
  int32_t tweenGroup = 0;
  Trigger trigger = Trigger::OnClick;
  Tweener::Direction playDirection = Tweener::Direction::Forward;
  bool resetOnPlay = false;
  bool includeChildren = false;
  EventDelegateList onFinished;

  void Play(bool forward);

  void OnClick() override;
  void OnHover(bool isOver) override;
  void OnPress(bool isPressed) override;
};

}  // namespace widgets
