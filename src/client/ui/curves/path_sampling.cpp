/*
 * Turns a curve into points by walking it in tiny time steps, and mirrors a curve by rebuilding
 * its keys. CalculatePoint appends to the caller's vector without clearing it, so several curves
 * can be chained; FlipCurve replaces the curve in place.
 */
#include "client/ui/curves/path_sampling.h"

#include <algorithm>
#include <cmath>

namespace curves {

void CalculatePoint(std::vector<engine::Vector2>& pointArray, const engine::AnimationCurve& curve) {
  if (curve.length() == 0) throw std::invalid_argument("a curve without keys cannot be sampled");
  const engine::Keyframe& start = curve.keys().front();
  const float end = curve.keys().back().time;
  engine::Vector2 last(start.time, start.value);
  float t = start.time;
  engine::Vector2 current;
  do {
    const float next = t + kSampleStep;
    if (next == t) break;
    // t is a running sum whose rounding carries over, so computing it as start + i * step would
    // give other points.
    t = next;
    current = engine::Vector2(t, curve.Evaluate(t));
    const float dx = current.x - last.x;
    const float dy = current.y - last.y;
    // On a flat curve about 500 steps pass between points; a steep jump can leave a wider gap.
    if (std::sqrt(dx * dx + dy * dy) >= kPointSpacing) {
      pointArray.push_back(current);
      last = current;
    }
  } while (current.x < end);
}

void FlipCurve(engine::AnimationCurve& curve, bool bFlipX, bool bFlipY) {
  if (curve.length() == 0) return;
  if (bFlipX) {
    // Keys at 0, 0.25 and 1 move to 1, 0.75 and 0.
    const float sum = (curve.keys().front().time + curve.keys().back().time) * 0.5f * 2;
    engine::AnimationCurve flipped;
    for (const auto& k : curve.keys()) flipped.AddKey(engine::Keyframe(sum - k.time, k.value, -k.inTangent, -k.outTangent));
    curve = flipped;
  }
  if (bFlipY) {
    const auto [lo, hi] = std::minmax_element(curve.keys().begin(), curve.keys().end(),
                                              [](const auto& a, const auto& b) { return a.value < b.value; });
    const float sum = (lo->value + hi->value) * 0.5f * 2;
    engine::AnimationCurve flipped;
    for (const auto& k : curve.keys()) flipped.AddKey(engine::Keyframe(k.time, sum - k.value, -k.inTangent, -k.outTangent));
    curve = flipped;
  }
}

}  // namespace curves
