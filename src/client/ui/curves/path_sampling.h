#pragma once
// Sampling a path curve into evenly spaced points, and mirroring a curve. Single precision throughout, built
// without fused multiply-adds, so every point is the same on every machine.

#include <stdexcept>
#include <vector>

#include "engine/animation/animation_curve.h"
#include "engine/core/math.h"

namespace curves {

// The time step of the sampler and the spacing it keeps between points.
inline constexpr float kSampleStep = 0.00001f;
inline constexpr float kPointSpacing = 0.005f;

// Walks the curve from its first key's time in steps of kSampleStep and appends each point (t, value at t)
// that lies at least kPointSpacing from the previous one (the first key's point is that "previous" at the
// start and is never appended), until t reaches the last key's time, or no longer grows (from t = 256 on, a
// step is lost in single precision). Throws std::invalid_argument for a curve without keys.
void CalculatePoint(std::vector<engine::Vector2>& pointArray, const engine::AnimationCurve& curve);

// Mirrors the curve in time between its first and last key (bFlipX) and then in value between its lowest
// and highest key (bFlipY); each mirroring negates both tangents of every key. A curve without keys stays.
void FlipCurve(engine::AnimationCurve& curve, bool bFlipX, bool bFlipY);

}  // namespace curves
