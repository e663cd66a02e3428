#pragma once
// An animation curve as JSON, the form templates and curve descriptions give it:
//   [{"time": 0, "value": 0.5, "inTangent": 0, "outTangent": 0}, ...]
// A key given without its tangents gets the curve's smooth automatic ones.

#include <nlohmann/json.hpp>

#include "engine/animation/animation_curve.h"

namespace curves {

nlohmann::json CurveToJson(const engine::AnimationCurve& curve);
// Throws nlohmann::json::exception for what is not an array of keys with numeric times and values.
engine::AnimationCurve CurveFromJson(const nlohmann::json& json);

}  // namespace curves
