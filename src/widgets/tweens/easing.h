#pragma once
// The tweens' easing curves: each maps 0..1 onto 0..1 with ease(0) = 0 and ease(1) = 1. The steeper
// variants of the ease-in, ease-out and ease-in-out curves start or end more sharply.

#include <cstdint>

namespace widgets {

enum class EaseMethod : int32_t { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };

float Ease(EaseMethod method, float t, bool steeper);

}  // namespace widgets
