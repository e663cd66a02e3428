/*
 * Fills one toast and animates it. The manager calls addShowMessage once the toast is placed; this
 * sets the text, sizes the plate and starts the fade and the rise. Both tweens are made once and
 * restarted for later messages, and the end of either hands the toast back to the manager.
 */
#include "client/ui/messages/float_message_view.h"

#include "client/ui/messages/float_message_manager.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "widgets/sprites/sprite.h"
#include "widgets/text/label.h"
#include "widgets/tweens/value_tweens.h"

namespace {

using TemplatePlugins::Utility::SceneHelperFunc;

template <typename T>
std::shared_ptr<T> ChildComponent(const engine::SceneObject& object, const char* name) {
  auto child = object.FindChild(name);
  return child ? child->GetComponent<T>() : nullptr;
}

// The toast's tween of type T; made on first use with the finish listener and the easing the toasts use.
template <typename T>
std::shared_ptr<T> ToastTween(FloatMessageView& view) {
  auto object = view.gameObject();
  auto tween = object->GetComponent<T>();
  // Returning here keeps the listener single; adding it again for each message would multiply the
  // calls at the end.
  if (tween) return tween;
  tween = SceneHelperFunc::GetComponent<T>(object, true);
  // The listener holds the view weakly, so a tween that outlasts its view does nothing when it
  // ends.
  std::weak_ptr<FloatMessageView> self = view.SharedAs<FloatMessageView>();
  widgets::Add(tween->onFinished, [self] {
    if (auto v = self.lock(); v && engine::Alive(v)) v->OnFinished_open();
  });
  tween->steeperCurves = true;
  tween->method = widgets::EaseMethod::EaseInOut;
  return tween;
}

}  // namespace

void FloatMessageView::Awake() {
  floatMessage = ChildComponent<widgets::Label>(*gameObject(), "FloatMessage");
  Sprite_bg = ChildComponent<widgets::Sprite>(*gameObject(), "Sprite_bg");
}

void FloatMessageView::addShowMessage(const std::string& message) {
  // Looks the children up again if Awake has not run or did not find them; one still missing is
  // skipped.
  if (!floatMessage || !Sprite_bg) Awake();
  if (floatMessage) floatMessage->set_text(message);
  // The text is set first because the plate follows the label's width: 200 becomes 330.
  if (Sprite_bg && floatMessage) Sprite_bg->set_width(floatMessage->width() + kPlateMargin);
  addTweenEffect();
}

void FloatMessageView::addTweenEffect() {
  auto alpha = ToastTween<widgets::TweenAlpha>(*this);
  alpha->from = 1;
  alpha->to = 0.01f;
  alpha->duration = kSeconds;
  auto position = ToastTween<widgets::TweenPosition>(*this);
  const engine::Vector3 here = transform()->localPosition();
  position->from = here;
  position->to = here + engine::Vector3{0, kRise, 0};
  position->duration = kSeconds;
  // A reused tween still stands at its end values, so both are rewound before playing.
  alpha->ResetToBeginning();
  alpha->PlayForward();
  position->ResetToBeginning();
  position->PlayForward();
}

void FloatMessageView::OnFinished_open() { FloatMessageManager::getInstance().clearFloatMessage(gameObject()); }
