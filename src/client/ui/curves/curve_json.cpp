/*
 * Converts a curve to a JSON array with one object per key, and builds a curve back from such an
 * array.
 */
#include "client/ui/curves/curve_json.h"

namespace curves {

nlohmann::json CurveToJson(const engine::AnimationCurve& curve) {
  nlohmann::json keys = nlohmann::json::array();
  for (const auto& k : curve.keys()) {
    keys.push_back({{"time", k.time}, {"value", k.value}, {"inTangent", k.inTangent}, {"outTangent", k.outTangent}});
  }
  return keys;
}

engine::AnimationCurve CurveFromJson(const nlohmann::json& json) {
  engine::AnimationCurve curve;
  // get_ref throws when the value is not an array; a plain loop would also accept an object and
  // walk its values.
  for (const auto& key : json.get_ref<const nlohmann::json::array_t&>()) {
    const float time = key.at("time").get<float>();
    const float value = key.at("value").get<float>();
    // One tangent is enough to make the key explicit, and the other then becomes 0.
    if (key.contains("inTangent") || key.contains("outTangent")) {
      curve.AddKey(engine::Keyframe(time, value, key.value("inTangent", 0.0f), key.value("outTangent", 0.0f)));
    } else {
      curve.AddKey(time, value);
    }
  }
  return curve;
}

}  // namespace curves
