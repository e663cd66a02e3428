/*
 * Moves factor_ between 0 and 1 in the direction of sign_, eases it and hands the result to
 * OnUpdate. Update and Play both go through Step, which waits out the delay, advances, applies the
 * style and, for a finished Once tween, disables it before running onFinished.
 */
#include "widgets/tweens/tweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace widgets {
namespace {
Tweener* g_currentTweener = nullptr;
}  // namespace

Tweener* Tweener::current() { return g_currentTweener; }

// A duration of zero or less gets a very high rate instead of a division by zero.
float Tweener::amountPerDelta() const { return sign_ * (duration > 0 ? 1.0f / duration : 1000.0f); }

void Tweener::set_tweenFactor(float factor) { factor_ = std::clamp(factor, 0.0f, 1.0f); }

void Tweener::Play(bool forward) {
  sign_ = forward ? 1.0f : -1.0f;
  if (!enabled()) {
    set_enabled(true);
    // Only a disabled tween counts its delay again; one already running turns around from where it
    // is.
    started_ = false;
  }
  Step(false);
}

void Tweener::Toggle() {
  // At factor 0 the direction is always forward; above it the direction flips.
  sign_ = factor_ > 0 ? -sign_ : 1.0f;
  set_enabled(true);
}

void Tweener::ResetToBeginning() {
  started_ = false;
  factor_ = sign_ < 0 ? 1.0f : 0.0f;
  Sample(factor_, false);
}

void Tweener::Sample(float factor, bool isFinished) {
  OnUpdate(Ease(method, std::clamp(factor, 0.0f, 1.0f), steeperCurves), isFinished);
}

void Tweener::Update() { Step(true); }

void Tweener::Step(bool advance) {
  engine::World* w = world();
  if (w == nullptr) return;
  const engine::FrameTime& time = w->time();
  const double now = ignoreTimeScale ? time.unscaledTime : time.time;
  if (!started_) {
    // The first step only fixes the start; time counts from the next frame.
    started_ = true;
    startTime_ = now + delay;
    advance = false;
  }
  if (now < startTime_) return;
  if (advance) {
    // Only the part of the frame after the start counts, so a delay ends mid-frame exactly.
    const float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    // With a start at 1.0 s, now at 1.02 s and a 0.05 s frame, only 0.02 s counts.
    factor_ += amountPerDelta() * static_cast<float>(std::min<double>(dt, now - startTime_));
  }
  if (style == Style::Loop) {
    if (factor_ > 1) factor_ -= std::floor(factor_);
  } else if (style == Style::PingPong) {
    if (factor_ > 1) {
      // The overshoot is reflected: 1.25 becomes 0.75, now heading back.
      factor_ = 1 - (factor_ - std::floor(factor_));
      sign_ = -sign_;
    } else if (factor_ < 0) {
      factor_ = -factor_;
      factor_ -= std::floor(factor_);
      sign_ = -sign_;
    }
  }
  const bool ended =
      style == Style::Once && (duration == 0 || (factor_ >= 1 && sign_ > 0) || (factor_ <= 0 && sign_ < 0));
  if (!ended) {
    Sample(factor_, false);
    return;
  }
  // The last sample lands exactly on an end, whatever the frame overshot.
  factor_ = duration == 0 ? (sign_ > 0 ? 1.0f : 0.0f) : std::clamp(factor_, 0.0f, 1.0f);
  Sample(factor_, true);
  set_enabled(false);
  if (g_currentTweener == nullptr) ExecuteAs(g_currentTweener, this, onFinished);
}

}  // namespace widgets
