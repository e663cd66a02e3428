#include "engine/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
  for (const auto& key : keys) Insert(key, false);
}

int32_t AnimationCurve::AddKey(const Keyframe& key) { return Insert(key, false); }

int32_t AnimationCurve::AddKey(float time, float value) { return Insert(Keyframe(time, value), true); }

int32_t AnimationCurve::Insert(const Keyframe& key, bool smooth) {
  // A time that is not a number has no place in the order.
  if (std::isnan(key.time)) return -1;
  const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                   [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) return -1;
  const auto index = at - keys_.begin();
  keys_.insert(at, key);
  smooth_.insert(smooth_.begin() + index, smooth);
  SmoothAutomaticKeys();
  return static_cast<int32_t>(index);
}

void AnimationCurve::RemoveKey(int32_t index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
  smooth_.erase(smooth_.begin() + index);
  SmoothAutomaticKeys();
}

void AnimationCurve::SmoothAutomaticKeys() {
  const size_t n = keys_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!smooth_[i]) continue;
    // The slope through the neighbours (or to the one neighbour at an end): flat only where they are level.
    const Keyframe& before = keys_[i > 0 ? i - 1 : i];
    const Keyframe& after = keys_[i + 1 < n ? i + 1 : i];
    const float span = after.time - before.time;
    const float slope = span > 0 ? (after.value - before.value) / span : 0.0f;
    keys_[i].inTangent = slope;
    keys_[i].outTangent = slope;
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Not a number: the first value, like a time before the keys.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  // An infinite tangent holds the segment at its first value (a step).
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float dt = b.time - a.time;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
