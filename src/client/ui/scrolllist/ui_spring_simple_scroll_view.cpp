/*
 * Eases one scene object's local position to a target: Begin finds or adds the component and arms
 * it, AdvanceTowardsPosition then moves it until it lands, and it stays disabled until the next
 * Begin.
 */
#include "client/ui/scrolllist/ui_spring_simple_scroll_view.h"

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "widgets/core/event_delegate.h"
#include "widgets/scroll/spring_panel.h"

std::shared_ptr<UISpringSimpleScrollView> UISpringSimpleScrollView::Begin(const std::shared_ptr<engine::SceneObject>& go,
                                                                          engine::Vector3 pos, float strength,
                                                                          OnFinished func) {
  if (!engine::Alive(go)) return nullptr;
  auto spring = go->GetComponent<UISpringSimpleScrollView>();
  if (!spring) spring = go->AddComponent<UISpringSimpleScrollView>();
  // A call during a move overwrites target, strength and call-back in place, so the earlier
  // call-back is dropped without running.
  spring->target = pos;
  spring->strength = strength;
  spring->onFinished = std::move(func);
  spring->set_enabled(true);
  return spring;
}

void UISpringSimpleScrollView::Start() { mTrans = transform(); }

void UISpringSimpleScrollView::AdvanceTowardsPosition() {
  if (!mTrans) mTrans = transform();
  if (!mTrans) return;
  // The toolkit's spring fraction is this rule: whole milliseconds of at most one second.
  const float fraction = widgets::SpringLerp(strength, world()->time().unscaledDeltaTime);
  const engine::Vector3 before = mTrans->localPosition();
  engine::Vector3 after = before + (target - before) * fraction;
  const engine::Vector3 rest = after - target;
  // Squared distance, so 0.01 means 0.1 units: a rest of (0.06, 0.06, 0) gives 0.0072 and lands.
  const bool finished = engine::Vector3::Dot(rest, rest) < 0.01f;
  if (finished) {
    after = target;
    // Disabled before the call-back runs, so a call-back that calls Begin on this object leaves it
    // enabled again.
    set_enabled(false);
  }
  mTrans->set_localPosition(after);
  if (finished && onFinished) {
    const widgets::CurrentScope<UISpringSimpleScrollView> scope(current_, this);
    const OnFinished callback = onFinished;  // the call-back may replace itself
    callback();
  }
}
