/*
 * A click starts a coroutine that waits one frame, disables the button, sets the time left and
 * then sleeps. Meanwhile Update writes that time to the label and counts it down. The coroutine,
 * not the countdown, ends the cooldown and restores the text that Start saved.
 */
#include "client/ui/buttons/button_cd.h"

#include "client/core/text/number_text_helper_func.h"
#include "client/core/versions/commons.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

void ButtonCD::Start() {
  auto owner = gameObject();
  btn = owner->GetComponent<widgets::Button>();
  if (!label_cd && showCD) {
    if (auto child = owner->FindChild(kLabelChild)) label_cd = child->GetComponent<widgets::Label>();
  }
  if (engine::Alive(label_cd)) text = label_cd->text();
}

void ButtonCD::OnClick() {
  if (engine::Alive(btn)) Commons::StartCoroutine(CoolDown(SharedAs<ButtonCD>()));
}

engine::Task ButtonCD::CoolDown(std::weak_ptr<ButtonCD> self) {
  co_await engine::NextFrame{};
  float seconds = 0;
  {
    auto cd = self.lock();
    if (!engine::Alive(cd)) co_return;
    if (engine::Alive(cd->btn)) cd->btn->set_isEnabled(false);
    cd->timeCount = cd->CD;
    seconds = cd->CD;
  }
  co_await engine::WaitForSeconds{seconds};
  auto cd = self.lock();
  if (!engine::Alive(cd)) co_return;
  if (engine::Alive(cd->btn)) cd->btn->set_isEnabled(true);
  if (engine::Alive(cd->label_cd)) cd->label_cd->set_text(cd->text);
}

void ButtonCD::Update() {
  if (!showCD || !engine::Alive(label_cd) || !(timeCount > 0)) return;
  // Written before this frame's time is taken off, and cut to whole seconds: with frames of 1/8 s,
  // 3 shows for one frame, then 2.875 already reads 2.
  label_cd->set_text(TemplatePlugins::Utility::NumberTextHelperFunc::Millesimal(engine::SaturatingToInt32(timeCount)));
  timeCount -= world()->time().deltaTime;
}
