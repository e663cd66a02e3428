// The engine's animation curve and its keys ("OstavEngine"), bound lazily. Keys cross as objects of their
// own: a key the script holds is a copy, and the curve's `keys` is a new list of copies each time it is
// read; assigning a list replaces the keys.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/binder/register_effects.h"
#include "engine/animation/animation_curve.h"

namespace binder {

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using KeyList = std::vector<std::shared_ptr<Keyframe>>;

// LuaOpen takes these names as template arguments. A string literal cannot be one, so each name
// needs an array of its own with static storage.
constexpr char kOstavEngine[] = "OstavEngine";
constexpr char kAnimationCurve[] = "AnimationCurve";
constexpr char kKeyframe[] = "Keyframe";

// Each key is copied into an object of its own, so after `local k = curve.keys`, changing a key in
// `k` leaves the curve alone until `k` is assigned back through CurveSetKeys.
std::shared_ptr<KeyList> CurveKeys(const AnimationCurve* curve) {
  auto list = std::make_shared<KeyList>();
  for (const auto& key : curve->keys()) list->push_back(std::make_shared<Keyframe>(key));
  return list;
}

void CurveSetKeys(AnimationCurve* curve, const std::shared_ptr<KeyList>& keys) {
  std::vector<Keyframe> copies;
  copies.reserve(keys->size());
  for (size_t i = 0; i < keys->size(); ++i) {
    // The check runs before the curve is touched, so a list with a hole leaves the old keys in
    // place. The index counts from 0: a hole in the second place is reported as key 1.
    if (!(*keys)[i]) throw std::invalid_argument("AnimationCurve.keys: key " + std::to_string(i) + " is nil");
    copies.push_back(*(*keys)[i]);
  }
  *curve = AnimationCurve(copies);
}

int32_t CurveAddKeyframe(AnimationCurve* curve, const std::shared_ptr<Keyframe>& key) { return curve->AddKey(*key); }
// AddKey is overloaded in the engine, so its bare address would be ambiguous as a template
// argument. These two differently named functions settle which one is meant; scripts see both as
// AddKey, with one key or two numbers.
int32_t CurveAddKey(AnimationCurve* curve, float time, float value) { return curve->AddKey(time, value); }

}  // namespace

void RegisterAnimationCurve(luabind::Registrar& r) {
  r.BeginClass<AnimationCurve>("AnimationCurve")
      .Constructor<AnimationCurve>()
      .Variable<&CurveKeys, &CurveSetKeys>("keys")
      .ReadOnly<&AnimationCurve::length>("length")
      .Function<&CurveAddKeyframe>("AddKey")
      .Function<&CurveAddKey>("AddKey")
      .Function<&AnimationCurve::RemoveKey>("RemoveKey")
      .Function<&AnimationCurve::Evaluate>("Evaluate")
      .EndClass();
}

void RegisterKeyframe(luabind::Registrar& r) {
  // The fields are bound straight to the object the script holds, which is a copy when it came
  // from a curve's `keys`.
  r.BeginClass<Keyframe>("Keyframe")
      .Constructor<Keyframe>()
      .Constructor<Keyframe, float, float>()
      .Constructor<Keyframe, float, float, float, float>()
      .Variable<&Keyframe::time>("time")
      .Variable<&Keyframe::value>("value")
      .Variable<&Keyframe::inTangent>("inTangent")
      .Variable<&Keyframe::outTangent>("outTangent")
      .EndClass();
}

void AddAnimationCurvePreload(luabind::Registrar& r) {
  r.Preload<AnimationCurve>("OstavEngine.AnimationCurve", LuaOpen<kOstavEngine, kAnimationCurve, RegisterAnimationCurve>);
}
void AddKeyframePreload(luabind::Registrar& r) {
  r.Preload<Keyframe>("OstavEngine.Keyframe", LuaOpen<kOstavEngine, kKeyframe, RegisterKeyframe>);
}

}  // namespace binder
