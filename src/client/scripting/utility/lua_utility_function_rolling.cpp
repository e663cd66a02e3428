// The rolling-number helpers: each starts a rolling number on the label of a scene object named by id.
// They have no missing-object test: a missing object is an error for the script.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/ui/labels/number_tick.h"
#include "client/ui/labels/number_tick3.h"
#include "engine/core/scene_object.h"

namespace {

using hx::script_helpers::IsOn;

// Callers hand the result straight on without a null test, because Require raises the script error
// itself. The id of another kind of object fails like an empty one: a label's id ends in the same
// "no object under id" error as -1. Each caller passes its own name as helper, so keep the two
// equal when renaming.
std::shared_ptr<engine::SceneObject> RequireSceneObject(int32_t goID, const char* helper) {
  return hx::script_helpers::Require<engine::SceneObject>(goID, helper);
}

}  // namespace

// The flag is an int because scripts pass 1 or 0, and IsOn takes just 1 as true. From 0 to
// 9876543210 with 'Gold ' and flag 1 the label ends at "Gold x9,876,543,210".
void LuaUtilityFunction::StartNumberTick1(int32_t goID, int64_t _from, int64_t _to, float _duration,
                                          Action _onComplete, std::optional<std::string> _containWenzi,
                                          int32_t _containX) {
  NumberTick::StartTick(RequireSceneObject(goID, "StartNumberTick1"), _from, _to, _duration, std::move(_onComplete),
                        std::move(_containWenzi), IsOn(_containX));
}

// Both texts stay around the number: 0 to 50 with '+', ' coins' and flag 2 ends as "+50 coins",
// without the x since 2 is not on.
void LuaUtilityFunction::StartTickWithSuffWenZi(int32_t goID, int64_t _from, int64_t _to, float _duration,
                                                Action _onComplete, std::optional<std::string> _containWenzi,
                                                std::optional<std::string> suffWenzi, int32_t _containX) {
  NumberTick::StartTickWithSuffWenZi(RequireSceneObject(goID, "StartTickWithSuffWenZi"), _from, _to, _duration,
                                     std::move(_onComplete), std::move(_containWenzi), std::move(suffWenzi),
                                     IsOn(_containX));
}

// There is no start value, and the target need not lie between _randomMin and _randomMax: 7777
// with the range 10 to 20 still ends at "7,777".
void LuaUtilityFunction::StartNumberTick1RandomNumber(int32_t goID, int64_t _to, int64_t _randomMin,
                                                      int64_t _randomMax, float _duration, Action _onComplete,
                                                      std::optional<std::string> _containWenzi, int32_t _containX) {
  NumberTick::StartTickRandomNumber(RequireSceneObject(goID, "StartNumberTick1RandomNumber"), _to, _randomMin, _randomMax,
                                    _duration, std::move(_onComplete), std::move(_containWenzi), IsOn(_containX));
}

void LuaUtilityFunction::StartNumberTick2(int32_t goID, int64_t _from, int64_t _to, float _duration,
                                          Action _onComplete) {
  NumberTick2::StartTick(RequireSceneObject(goID, "StartNumberTick2"), _from, _to, _duration, std::move(_onComplete));
}

// A script may pass nil for _onComplete; the roll then ends on its target without a call-back.
void LuaUtilityFunction::StartNumberTick2RandomNumber(int32_t goID, int64_t _to, int64_t _randomMin,
                                                      int64_t _randomMax, float _duration, Action _onComplete) {
  NumberTick2::StartTickRandomNumber(RequireSceneObject(goID, "StartNumberTick2RandomNumber"), _to, _randomMin, _randomMax,
                                     _duration, std::move(_onComplete));
}

// Unlike the other starts this one takes a delay ahead of the duration. Both are floats, so
// swapping them would still compile. Its end text has no thousands separators: 4321 stays "4321".
void LuaUtilityFunction::StartNumberTick3(int32_t goID, int64_t targetValue, float delayTime, float totalTime,
                                          Action _onComplete) {
  NumberTick3::StartTick(RequireSceneObject(goID, "StartNumberTick3"), targetValue, delayTime, totalTime,
                         std::move(_onComplete));
}
