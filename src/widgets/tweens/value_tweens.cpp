/*
 * Connects the tween base to properties of the object: Sample hands an eased factor to OnUpdate,
 * which blends `from` and `to` and writes the result through set_value. The target is looked up on
 * every call, so a tween without one reads a default and writes nothing. The Begin functions share
 * one order: set up the base, read the present value into `from`, store the target in `to`, then
 * settle a zero duration. A reused tween keeps its earlier `method` and `ignoreTimeScale`, and its
 * `delay` except where alpha sets it.
 */
#include "widgets/tweens/value_tweens.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "widgets/core/layout_rect.h"
#include "widgets/core/widget.h"

namespace widgets {
namespace {

// The weighted sum gives exactly `a` at 0 and exactly `b` at 1. The factor is not clamped here, so
// a curve that goes beyond 1 overshoots: 0 to 100 at 1.1 gives about 110.
template <typename T>
T Lerp(T a, T b, float f) {
  return a * (1 - f) + b * f;
}
// Blends alpha like the other channels. White to red at 0.25 leaves green at 1 + (0 - 1) × 0.25 =
// 0.75.
engine::Color LerpColor(engine::Color a, engine::Color b, float f) {
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
// Rounds to the nearest whole unit, halves away from zero, where a plain cast would cut: 100 to
// 201 at 0.5 is 150.5 and gives 151.
int32_t LerpInt(int32_t a, int32_t b, float f) {
  return static_cast<int32_t>(std::lround(static_cast<float>(a) * (1 - f) + static_cast<float>(b) * f));
}

// With a zero duration the tween ends at once and stays off.
template <typename T>
void StartOrFinish(const std::shared_ptr<T>& tween, float duration) {
  // Both ends must be set by now, as Sample blends them at once. A negative duration counts as
  // zero, and a delay is not waited for. All this happens before Begin returns, so a callback
  // added to onFinished afterwards misses this ending.
  if (duration <= 0) {
    tween->Sample(1, true);
    tween->set_enabled(false);
  }
}

}  // namespace

// --- Position.
engine::Vector3 TweenPosition::value() const {
  auto t = transform();
  if (!t) return {};
  return worldSpace ? t->position() : t->localPosition();
}
void TweenPosition::set_value(engine::Vector3 v) {
  auto t = transform();
  if (!t) return;
  // Must choose the space as value() does, or a `from` read in one space would be written in the
  // other.
  if (worldSpace) t->set_position(v);
  else t->set_localPosition(v);
}
void TweenPosition::OnUpdate(float f, bool) { set_value(Lerp(from, to, f)); }
std::shared_ptr<TweenPosition> TweenPosition::Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                                    engine::Vector3 position, bool world) {
  auto tween = Tweener::Begin<TweenPosition>(object, duration);
  // Tweener::Begin gives null for an object that is not alive, so callers check the result before
  // setting fields on it.
  if (!tween) return nullptr;
  // Goes before value(), which reads it to choose the space `from` is measured in.
  tween->worldSpace = world;
  // A tween caught in the middle goes on from where it stands: retargeted at x = 70, it starts the
  // new run at 70 without a jump.
  tween->from = tween->value();
  tween->to = position;
  StartOrFinish(tween, duration);
  return tween;
}

// --- Scale.
engine::Vector3 TweenScale::value() const {
  // Without a transform the scale reads as one, the neutral scale, not zero.
  auto t = transform();
  return t ? t->localScale() : engine::Vector3::one();
}
void TweenScale::set_value(engine::Vector3 v) {
  if (auto t = transform()) t->set_localScale(v);
}
void TweenScale::OnUpdate(float f, bool) { set_value(Lerp(from, to, f)); }
std::shared_ptr<TweenScale> TweenScale::Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                              engine::Vector3 scale) {
  auto tween = Tweener::Begin<TweenScale>(object, duration);
  if (!tween) return nullptr;
  tween->from = tween->value();
  tween->to = scale;
  StartOrFinish(tween, duration);
  return tween;
}

// --- Rotation.
engine::Quaternion TweenRotation::value() const {
  auto t = transform();
  return t ? t->localRotation() : engine::Quaternion::identity();
}
void TweenRotation::set_value(engine::Quaternion q) {
  if (auto t = transform()) t->set_localRotation(q);
}
// Blends the angles axis by axis, not along the shortest turn: ends of 350 and 10 degrees on one
// axis pass through 180 half way.
void TweenRotation::OnUpdate(float f, bool) { set_value(engine::Quaternion::Euler(Lerp(from, to, f))); }
std::shared_ptr<TweenRotation> TweenRotation::Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                                    engine::Quaternion rotation) {
  auto tween = Tweener::Begin<TweenRotation>(object, duration);
  if (!tween) return nullptr;
  tween->from = tween->value().eulerAngles();
  // A quaternion keeps no full turns, so a spin of 720 degrees cannot be asked for here; it needs
  // `from` and `to` set directly.
  tween->to = rotation.eulerAngles();
  StartOrFinish(tween, duration);
  return tween;
}

// --- Alpha.
float TweenAlpha::value() const {
  auto owner = gameObject();
  // Asks for LayoutRect, not Widget, so that panels fade as well.
  auto rect = owner ? owner->GetComponent<LayoutRect>() : nullptr;
  return rect ? rect->alpha() : 1.0f;
}
void TweenAlpha::set_value(float v) {
  auto owner = gameObject();
  if (auto rect = owner ? owner->GetComponent<LayoutRect>() : nullptr) rect->set_alpha(v);
}
void TweenAlpha::OnUpdate(float f, bool) { set_value(Lerp(from, to, f)); }
std::shared_ptr<TweenAlpha> TweenAlpha::Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                              float alpha, float delay) {
  auto tween = Tweener::Begin<TweenAlpha>(object, duration);
  if (!tween) return nullptr;
  tween->from = tween->value();
  tween->to = alpha;
  // Written on each call, so the default of 0 clears a delay left on a reused tween.
  tween->delay = delay;
  StartOrFinish(tween, duration);
  return tween;
}

// --- Colour.
engine::Color TweenColor::value() const {
  auto owner = gameObject();
  if (!owner) return engine::Color::white();
  // The widget wins when the object has a sprite renderer too. set_value tests in the same order,
  // so the tween reads and writes the same colour.
  if (auto widget = owner->GetComponent<Widget>()) return widget->color();
  if (auto renderer = owner->GetComponent<engine::SpriteRenderer>()) return renderer->color;
  return engine::Color::white();
}
void TweenColor::set_value(engine::Color c) {
  auto owner = gameObject();
  if (!owner) return;
  if (auto widget = owner->GetComponent<Widget>()) {
    widget->set_color(c);
  } else if (auto renderer = owner->GetComponent<engine::SpriteRenderer>()) {
    renderer->color = c;
  }
}
void TweenColor::OnUpdate(float f, bool) { set_value(LerpColor(from, to, f)); }
std::shared_ptr<TweenColor> TweenColor::Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                              engine::Color color) {
  auto tween = Tweener::Begin<TweenColor>(object, duration);
  if (!tween) return nullptr;
  tween->from = tween->value();
  tween->to = color;
  StartOrFinish(tween, duration);
  return tween;
}

// --- Width and height.
int32_t TweenWidth::value() const {
  auto owner = gameObject();
  auto widget = owner ? owner->GetComponent<Widget>() : nullptr;
  return widget ? widget->width() : 0;
}
void TweenWidth::set_value(int32_t v) {
  auto owner = gameObject();
  if (auto widget = owner ? owner->GetComponent<Widget>() : nullptr) widget->set_width(v);
}
// Since the result is a whole number, a slow tween can write the same width for several steps.
void TweenWidth::OnUpdate(float f, bool) { set_value(LerpInt(from, to, f)); }
std::shared_ptr<TweenWidth> TweenWidth::Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                              int32_t width) {
  auto tween = Tweener::Begin<TweenWidth>(object, duration);
  if (!tween) return nullptr;
  tween->from = tween->value();
  tween->to = width;
  StartOrFinish(tween, duration);
  return tween;
}

// The height functions mirror the width ones step by step; a change to one pair usually belongs in
// the other.
int32_t TweenHeight::value() const {
  auto owner = gameObject();
  auto widget = owner ? owner->GetComponent<Widget>() : nullptr;
  return widget ? widget->height() : 0;
}
void TweenHeight::set_value(int32_t v) {
  auto owner = gameObject();
  if (auto widget = owner ? owner->GetComponent<Widget>() : nullptr) widget->set_height(v);
}
void TweenHeight::OnUpdate(float f, bool) { set_value(LerpInt(from, to, f)); }
std::shared_ptr<TweenHeight> TweenHeight::Begin(const std::shared_ptr<engine::SceneObject>& object, float duration,
                                                int32_t height) {
  auto tween = Tweener::Begin<TweenHeight>(object, duration);
  if (!tween) return nullptr;
  tween->from = tween->value();
  tween->to = height;
  StartOrFinish(tween, duration);
  return tween;
}

}  // namespace widgets
