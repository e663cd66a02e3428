/*
 * Registers the float tween with its fields and starts it on an object. Both Begin overloads go
 * through Prepare, set the ends of the range and only then check for a missing duration, because
 * that check may sample the end value straight away.
 */
#include "client/ui/effects/tween_value.h"

#include "engine/core/component_fields.h"
#include "engine/core/type_registry.h"
#include "widgets/tweens/tween_type_fields.h"

namespace {

const bool kTweenValueRegistered = [] {
  auto fields = widgets::TweenerFields();
  fields.push_back(engine::ValueField("from", &TweenValue::from));
  fields.push_back(engine::ValueField("to", &TweenValue::to));
  fields.push_back(engine::ValueField("value", &TweenValue::value));
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<TweenValue>("TweenValue", std::move(fields)));
  return true;
}();

}  // namespace

const char* TweenValue::TypeName() const { return "TweenValue"; }

std::shared_ptr<TweenValue> TweenValue::Begin(const std::shared_ptr<engine::SceneObject>& go, float duration, float to) {
  auto tween = Prepare(go, duration);
  if (!tween) return nullptr;
  tween->from = tween->value;
  tween->to = to;
  tween->EndAtOnceWithoutDuration();
  return tween;
}

std::shared_ptr<TweenValue> TweenValue::Begin(const std::shared_ptr<engine::SceneObject>& go, float duration, float from,
                                              float to, std::function<void(float)> onChange) {
  auto tween = Prepare(go, duration);
  if (!tween) return nullptr;
  tween->from = from;
  tween->to = to;
  tween->onChangeValue = std::move(onChange);
  tween->EndAtOnceWithoutDuration();
  return tween;
}

std::shared_ptr<TweenValue> TweenValue::Prepare(const std::shared_ptr<engine::SceneObject>& go, float duration) {
  auto tween = Tweener::Begin<TweenValue>(go, duration);
  // A tween already on the object may carry the delay of an earlier use.
  if (tween) tween->delay = 0;
  return tween;
}

void TweenValue::EndAtOnceWithoutDuration() {
  // Written so that NaN also goes on to the immediate end.
  if (duration > 0) return;
  Sample(1, true);
  set_enabled(false);
}

void TweenValue::OnUpdate(float factor, bool /*isFinished*/) {
  // Weighted so that factor 1 gives `to` exactly, without the rounding of from + (to - from) *
  // factor; from 10 to 20 at 0.25 gives 12.5.
  value = (1 - factor) * from + factor * to;
  if (onChangeValue) onChangeValue(value);
}
