/*
 * Moves an object towards a target over several frames, counter-shifts its panel's clip offset and
 * refreshes the bars of a scroll view on the same object. Begin sets a spring up, and
 * AdvanceTowardsPosition runs it each frame until it switches itself off.
 */
#include "widgets/scroll/spring_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "widgets/core/event_delegate.h"
#include "widgets/core/panel.h"
#include "widgets/scroll/scroll_view.h"

namespace widgets {
namespace {
SpringPanel* g_currentSpringPanel = nullptr;
}  // namespace

// The loop yields 1 - (1 - 0.001 * strength)^ms, so two frames of 8 ms cover as much as one of 16
// ms. Strength 13 over 16 ms gives about 0.19. Zero, negative and NaN times give 0.
float SpringLerp(float strength, float deltaTime) {
  if (!(deltaTime > 0)) return 0;
  deltaTime = std::min(deltaTime, 1.0f);
  const int ms = static_cast<int>(std::lround(deltaTime * 1000.0f));
  const float step = 0.001f * strength;
  float fraction = 0;
  for (int i = 0; i < ms; ++i) fraction += (1.0f - fraction) * step;
  return fraction;
}

SpringPanel* SpringPanel::current() { return g_currentSpringPanel; }

// An existing spring is redirected rather than doubled. Its old onFinished is dropped, so a caller
// sets its own on the returned spring, which is null when the object is not alive.
std::shared_ptr<SpringPanel> SpringPanel::Begin(const std::shared_ptr<engine::SceneObject>& object,
                                                engine::Vector3 position, float strength) {
  if (!engine::Alive(object)) return nullptr;
  auto spring = object->GetComponent<SpringPanel>();
  if (!spring) spring = object->AddComponent<SpringPanel>();
  spring->target = position;
  spring->strength = strength;
  spring->onFinished = nullptr;
  spring->set_enabled(true);
  return spring;
}

void SpringPanel::AdvanceTowardsPosition() {
  auto t = transform();
  if (!t) return;
  const float fraction = SpringLerp(strength, world()->time().unscaledDeltaTime);
  const engine::Vector3 before = t->localPosition();
  engine::Vector3 after = before + (target - before) * fraction;
  bool finished = false;
  const engine::Vector3 rest = after - target;
  if (engine::Vector3::Dot(rest, rest) < 0.01f) {
    after = target;
    finished = true;
    // Disabling comes before the call-back, so a call-back that starts this spring again through
    // Begin is not undone.
    set_enabled(false);
  }
  t->set_localPosition(after);
  // The clip offset follows the distance really moved, including the final snap of less than 0.1
  // units, so no error builds up.
  const engine::Vector3 moved = after - before;
  auto owner = gameObject();
  if (auto panel = owner->GetComponent<Panel>()) {
    const engine::Vector2 offset = panel->clipOffset();
    panel->set_clipOffset({offset.x - moved.x, offset.y - moved.y});
  }
  if (auto scrollView = owner->GetComponent<ScrollView>()) scrollView->UpdateScrollbars(false);
  if (finished && onFinished) {
    const CurrentScope<SpringPanel> scope(g_currentSpringPanel, this);
    auto callback = onFinished;  // the call-back may replace itself
    callback();
  }
}

}  // namespace widgets
