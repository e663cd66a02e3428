#pragma once
// The eight paths the curve sampler cannot make (vertical runs, circles, runs of densely packed points),
// one per id from 10050 to 10057, computed in single precision without fused multiply-adds.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace curves {

inline constexpr int32_t kFirstFixedPath = 10050;
inline constexpr int32_t kLastFixedPath = 10057;

// The points of fixed path `id`; absent for any other id.
std::optional<std::vector<engine::Vector2>> FixedPathPoints(int32_t id);

}  // namespace curves
