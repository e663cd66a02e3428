// The tween helpers: configure, replay and start the toolkit's tweens by id and hear back when one
// finishes, through the call-back global with the script's action id.

#include <memory>

#include "client/scripting/sink/ostav_callback.h"
#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/ui/effects/tween_value.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "luabind/stack.h"
#include "widgets/scroll/spring_panel.h"
#include "widgets/tweens/value_tweens.h"

namespace {

using hx::script_helpers::Resolve;

// -1 keeps the tween's own value.
constexpr float kKeep = -1;

// Each value is kept or replaced separately. The test is for exactly -1, which a float holds
// without error; another negative number, such as -0.5, is written to the tween as given.
void SetTiming(widgets::Tweener& tween, float delay, float duration) {
  if (delay != kKeep) tween.delay = delay;
  if (duration != kKeep) tween.duration = duration;
}

// The from and to of a tween of three-component ends (position, scale, Euler angles).
template <typename T>
void SetEnds(int32_t tweenerID, engine::Vector3 from, engine::Vector3 to, float delay, float duration) {
  // The lookup is by type as well as id, and a null result ends the call without touching
  // anything. The ends are written first and the timing last, but nothing here starts the tween:
  // ReplayUITweener does that.
  const auto tween = Resolve<T>(tweenerID);
  if (!tween) return;
  tween->from = from;
  tween->to = to;
  SetTiming(*tween, delay, duration);
}

std::shared_ptr<engine::SceneObject> SceneObjectById(int32_t id) { return Resolve<engine::SceneObject>(id); }

}  // namespace

// Spelled out instead of using SetEnds because the ends of an alpha tween are single numbers, not
// vectors.
void LuaUtilityFunction::SetTweenAlpha(int32_t tweenerID, float from, float to, float delay, float duration) {
  const auto tween = Resolve<widgets::TweenAlpha>(tweenerID);
  if (!tween) return;
  tween->from = from;
  tween->to = to;
  SetTiming(*tween, delay, duration);
}

void LuaUtilityFunction::SetTweenPosition(int32_t tweenerID, float fromX, float fromY, float fromZ, float toX,
                                          float toY, float toZ, float delay, float duration) {
  SetEnds<widgets::TweenPosition>(tweenerID, {fromX, fromY, fromZ}, {toX, toY, toZ}, delay, duration);
}

void LuaUtilityFunction::SetTweenScale(int32_t tweenerID, float fromX, float fromY, float fromZ, float toX, float toY,
                                       float toZ, float delay, float duration) {
  SetEnds<widgets::TweenScale>(tweenerID, {fromX, fromY, fromZ}, {toX, toY, toZ}, delay, duration);
}

// The ends are Euler angles, stored as plain vectors, whereas TweenRotationBegin converts its
// target to a quaternion.
void LuaUtilityFunction::SetTweenRotation(int32_t tweenerID, float fromX, float fromY, float fromZ, float toX,
                                          float toY, float toZ, float delay, float duration) {
  SetEnds<widgets::TweenRotation>(tweenerID, {fromX, fromY, fromZ}, {toX, toY, toZ}, delay, duration);
}

void LuaUtilityFunction::ReplayUITweener(int32_t tweenerID, int32_t playForward) {
  const auto tween = Resolve<widgets::Tweener>(tweenerID);
  if (!tween) return;
  // Reset comes before Play, so a tween that is halfway or already finished runs again from its
  // start instead of carrying on from where it stands.
  tween->ResetToBeginning();
  tween->Play(hx::script_helpers::IsOn(playForward));
}

void LuaUtilityFunction::UITweenerAddOnFinished(int32_t tweenerID, int32_t actionID, bool cleanOther) {
  // The global is looked up at each finish, so a script may define it after the call.
  auto notify = [actionID] {
    // The id is captured by value because this runs long after the call has returned. When the
    // script has defined no call-back, the finish passes without notice.
    if (auto callBack = OstavCallBack::OstavCallBackFunction()) callBack.Call(actionID);
  };
  const auto tween = Resolve<widgets::Tweener>(tweenerID);
  if (!tween) return;
  // Clearing has to come before the add, or it would remove the new listener as well. Without
  // cleanOther the listeners already present stay and are told of the finish too.
  if (cleanOther) tween->onFinished.clear();
  widgets::Add(tween->onFinished, std::move(notify));
}

// Starts a tween on the object instead of configuring an existing one, and hands the tween back so
// the script can adjust it further. The worldSpace flag decides how the target position is read.
std::shared_ptr<widgets::TweenPosition> LuaUtilityFunction::TweenPositionBegin(int32_t gameObjectID, float duration,
                                                                               float posX, float posY, float posZ,
                                                                               bool worldSpace) {
  return widgets::TweenPosition::Begin(SceneObjectById(gameObjectID), duration, {posX, posY, posZ}, worldSpace);
}

// The only starter here that takes a delay; for the others a script can set it afterwards through
// the SetTween helpers where one exists.
std::shared_ptr<widgets::TweenAlpha> LuaUtilityFunction::TweenAlphaBegin(int32_t gameObjectID, float duration,
                                                                         float alpha, float delay) {
  return widgets::TweenAlpha::Begin(SceneObjectById(gameObjectID), duration, alpha, delay);
}

std::shared_ptr<widgets::TweenScale> LuaUtilityFunction::TweenScaleBegin(int32_t gameObjectID, float duration,
                                                                         float posX, float posY, float posZ) {
  return widgets::TweenScale::Begin(SceneObjectById(gameObjectID), duration, {posX, posY, posZ});
}

// The target arrives as Euler angles in degrees and is converted to a quaternion, the form that
// Begin takes.
std::shared_ptr<widgets::TweenRotation> LuaUtilityFunction::TweenRotationBegin(int32_t gameObjectID, float duration,
                                                                               float x, float y, float z) {
  return widgets::TweenRotation::Begin(SceneObjectById(gameObjectID), duration, engine::Quaternion::Euler(x, y, z));
}

std::shared_ptr<TweenValue> LuaUtilityFunction::TweenValueBegin(int32_t gameObjectID, float duration, float to) {
  return TweenValue::Begin(SceneObjectById(gameObjectID), duration, to);
}

// Looks its object up through Require, which is given the helper's name, where the tween starters
// use SceneObjectById. Nothing is returned, so the script gets no handle to the spring it started.
void LuaUtilityFunction::SpringPanel_Begin(int32_t goID, float x, float y, float z, float strength) {
  widgets::SpringPanel::Begin(hx::script_helpers::Require<engine::SceneObject>(goID, "SpringPanel_Begin"), {x, y, z},
                              strength);
}
