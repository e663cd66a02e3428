/*
 * Clamps the time to 0..1 and passes it to the chosen curve; the bounce-in curve is the bounce-out
 * one turned around in both time and value.
 */
#include "widgets/tweens/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace widgets {
namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;

float Bounce(float t) {
  // Four falling arcs, each lower than the one before.
  constexpr float k = 7.5625f;
  // Each arc meets the next at 1: here t = 1/2.75 gives 7.5625 / 7.5625 = 1, and the second arc
  // then dips to 0.75 at t = 1.5/2.75.
  if (t < 1 / 2.75f) return k * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return k * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return k * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return k * t * t + 0.984375f;
}

}  // namespace

float Ease(EaseMethod method, float t, bool steeper) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (method) {
    case EaseMethod::Linear:
      return t;
    case EaseMethod::EaseIn:
      return steeper ? t * t * t : 1.0f - std::cos(t * kHalfPi);
    case EaseMethod::EaseOut:
      if (steeper) {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
      }
      return std::sin(t * kHalfPi);
    case EaseMethod::EaseInOut:
      // This polynomial is flat at both ends and passes the middle at 0.5: 0.125 * (0.5 * (3 - 15)
      // + 10) = 0.5.
      if (steeper) return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
      return 0.5f - 0.5f * std::cos(t * std::numbers::pi_v<float>);
    case EaseMethod::BounceIn:
      return 1.0f - Bounce(1.0f - t);
    case EaseMethod::BounceOut:
      return Bounce(t);
  }
  return t;
}

}  // namespace widgets
