#pragma once
// Calls a handler after a button has been held for `time` seconds, or, in repeat mode, at the press and then
// every `time` seconds while it is held; and a second handler at the release. Timed on real time since
// start-up, so a paused or slowed game does not stretch a hold. The button's owner arms it with
// InitBtnClickEvent.

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "widgets/input/input_handler.h"

class BtnLongClicked final : public engine::WenkBehaviour, public widgets::InputHandler {
 public:
  // Takes the button's scene object.
  using LongPressDelegate = std::function<void(std::shared_ptr<engine::SceneObject> go)>;

  const char* TypeName() const override { return "BtnLongClicked"; }

  LongPressDelegate onBtnPressing;
  LongPressDelegate onBtnLeaveEvent;
  // The hold time and the repeat interval, seconds.
  float time = 0.5f;
  bool isLoop = false;
  // Its own transform, taken at start.
  std::shared_ptr<engine::Transform> mTransform;
  // A hold is being timed.
  bool isBtnClicked = false;
  // When the handler is due next, in real seconds since start-up.
  float next_time = 0;

  void InitBtnClickEvent(float _time, LongPressDelegate _onBtnClicked, bool _isLoop, LongPressDelegate _onBtnLeaveEvent);

  void OnPress(bool isPressed) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  float Now() const;
  void Call(const LongPressDelegate& handler) const;
};
