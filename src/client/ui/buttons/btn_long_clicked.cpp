#include "client/ui/buttons/btn_long_clicked.h"

#include "engine/core/world.h"

void BtnLongClicked::InitBtnClickEvent(float _time, LongPressDelegate _onBtnClicked, bool _isLoop,
                                       LongPressDelegate _onBtnLeaveEvent) {
  time = _time;
  onBtnPressing = std::move(_onBtnClicked);
  isLoop = _isLoop;
  onBtnLeaveEvent = std::move(_onBtnLeaveEvent);
}

void BtnLongClicked::Start() { mTransform = transform(); }

float BtnLongClicked::Now() const { return static_cast<float>(world()->realtimeSinceStartup()); }

void BtnLongClicked::Call(const LongPressDelegate& handler) const {
  // A copy: the handler may re-arm the component.
  if (auto call = handler) call(gameObject());
}

void BtnLongClicked::OnPress(bool isPressed) {
  if (!isPressed) {
    isBtnClicked = false;
    Call(onBtnLeaveEvent);
    return;
  }
  if (isLoop) Call(onBtnPressing);
  isBtnClicked = true;
  next_time = Now() + time;
}

void BtnLongClicked::Update() {
  if (!isBtnClicked) return;
  const float now = Now();
  if (now <= next_time) return;
  // The next due time first: a handler that throws is not called again every frame.
  if (isLoop) {
    next_time = now + time;
  } else {
    isBtnClicked = false;
  }
  Call(onBtnPressing);
}
