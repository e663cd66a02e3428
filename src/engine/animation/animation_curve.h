#pragma once
// A curve of keys (time, value, in-tangent, out-tangent), kept in time order. Between two keys it is the
// cubic Hermite spline through their values with their tangents scaled by the interval between them;
// before the first key and after the last it holds that key's value. A key added by time and value alone
// gets smooth tangents from its neighbours, and they follow as keys come and go; a key given with its
// tangents keeps them.

#include <cstdint>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
  friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // The keys with their tangents as given; a key whose time an earlier one already has is left out.
  explicit AnimationCurve(const std::vector<Keyframe>& keys);

  const std::vector<Keyframe>& keys() const { return keys_; }
  int32_t length() const { return static_cast<int32_t>(keys_.size()); }

  // Inserts the key in time order and returns its index; -1, adding nothing, when a key has this time or
  // the time is not a number.
  int32_t AddKey(const Keyframe& key);
  // The same with smooth tangents.
  int32_t AddKey(float time, float value);
  // Nothing for an index outside the keys.
  void RemoveKey(int32_t index);

  // 0 without keys; the first key's value for a time that is not a number.
  float Evaluate(float time) const;

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  int32_t Insert(const Keyframe& key, bool smooth);
  // Recomputes the tangents of every key that was added without them.
  void SmoothAutomaticKeys();

  std::vector<Keyframe> keys_;
  std::vector<bool> smooth_;  // per key: its tangents follow its neighbours
};

}  // namespace engine
