// What the scripts reach of the motion effects, the value and frame tweens and the scene followers.

#include "client/scripting/binder/register_effects.h"

#include <functional>
#include <memory>

#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/ui/effects/fly_object.h"
#include "client/ui/effects/frame_lerp_tweener.h"
#include "client/ui/effects/icon_move.h"
#include "client/ui/effects/tween_value.h"
#include "client/ui/follow/gliv_follow_scene_obj.h"
#include "client/ui/follow/gliv_track_scene_obj.h"
#include "widgets/tweens/tweener.h"

namespace binder {

namespace {

// Binding runs in two stages. An Add...Preload routine stores an opener under a dotted "CS." name,
// and that opener is built from a Register routine, which describes one class to the registrar
// between BeginClass and EndClass. TweenValue stands apart, with a Register routine but no preload
// entry here. The registrar passed by reference is the only thing the routines share, so a class,
// its name constant and its Register routine are tied together solely by the Preload line that
// lists all three.
constexpr char kGlivTrackSceneObj[] = "GlivTrackSceneObj";
// These names are arrays with static storage because LuaOpen takes them as template arguments, and
// a string literal cannot be one.
constexpr char kFlyObject[] = "FlyObject";
constexpr char kFrameLerpAlpha[] = "FrameLerpAlpha";
constexpr char kFrameLerpPosition[] = "FrameLerpPosition";
constexpr char kFrameLerpScale[] = "FrameLerpScale";
constexpr char kFrameLerpTweener[] = "FrameLerpTweener";
constexpr char kGlivFollowSceneObj[] = "GlivFollowSceneObj";
constexpr char kIconMoveHandler[] = "IconMoveHandler";
constexpr char kMoveEffect[] = "MoveEffect";

using GameObjectPtr = std::shared_ptr<engine::SceneObject>;
// TweenValue::Begin is overloaded, so &TweenValue::Begin alone would be ambiguous as a template
// argument. The declared pointer type picks the overload: this one takes the object and two
// floats, three arguments in all.
constexpr std::shared_ptr<TweenValue> (*kBeginTo)(const GameObjectPtr&, float, float) = &TweenValue::Begin;
// The longer overload takes five arguments, the object, three floats and a call-back on a float. A
// function pointer carries no default arguments, so a default declared on Begin would not reach
// the scripts through it.
constexpr std::shared_ptr<TweenValue> (*kBeginFromTo)(const GameObjectPtr&, float, float, float,
                                                      std::function<void(float)>) = &TweenValue::Begin;

}  // namespace

void RegisterTweenValue(luabind::Registrar& r) {
  // Both overloads go under the one name "Begin" and differ in their argument count, three against
  // five. Scripts may read and write from and to, while value is exposed for reading only.
  r.BeginClass<TweenValue, widgets::Tweener>("TweenValue")
      .Function<kBeginTo>("Begin")
      .Function<kBeginFromTo>("Begin")
      .Function<&TweenValue::SetStartToCurrentValue>("SetStartToCurrentValue")
      .Function<&TweenValue::SetEndToCurrentValue>("SetEndToCurrentValue")
      .Variable<&TweenValue::from>("from")
      .Variable<&TweenValue::to>("to")
      .ReadOnly<&TweenValue::value>("value")
      .EndClass();
}

void RegisterFlyObject(luabind::Registrar& r) {
  using CS::FlyObject;
  // The quoted names are what scripts look up. Renaming a C++ member stops the build here, but
  // changing a quoted name still builds and breaks the scripts that use it, so the leading
  // underscore of "_FlyTo" has to stay.
  r.BeginClass<FlyObject, CachedWenkBehaviour>("FlyObject")
      .Function<&FlyObject::FlyTo>("FlyTo")
      .Function<&FlyObject::_FlyTo>("_FlyTo")
      .EndClass();
}

void RegisterFrameLerpTweener(luabind::Registrar& r) {
  using CS::FrameLerpTweener;
  // Play, durationFrames, delayFrames and onComplete are bound only here. The alpha, position and
  // scale classes below name this one as their base instead of listing them again, so removing an
  // entry here takes it from those three as well.
  r.BeginClass<FrameLerpTweener, CachedWenkBehaviour>("FrameLerpTweener")
      .Function<&FrameLerpTweener::ResetToBegin>("ResetToBegin")
      .Function<&FrameLerpTweener::Play>("Play")
      .Variable<&FrameLerpTweener::durationFrames>("durationFrames")
      .Variable<&FrameLerpTweener::onComplete>("onComplete")
      .Variable<&FrameLerpTweener::delayFrames>("delayFrames")
      .EndClass();
}

void RegisterFrameLerpAlpha(luabind::Registrar& r) {
  using CS::FrameLerpAlpha;
  // Only what this class adds is listed, plus ResetToBegin, which is bound again through this
  // class's own member pointer although the base has an entry of the same name.
  r.BeginClass<FrameLerpAlpha, CS::FrameLerpTweener>("FrameLerpAlpha")
      .Function<&FrameLerpAlpha::ResetToBegin>("ResetToBegin")
      .Function<&FrameLerpAlpha::Set>("Set")
      .Variable<&FrameLerpAlpha::from>("from")
      .Variable<&FrameLerpAlpha::to>("to")
      .EndClass();
}

void RegisterFrameLerpPosition(luabind::Registrar& r) {
  using CS::FrameLerpPosition;
  // Has the same shape as the alpha and scale bindings, with one more writable member, isLocal.
  r.BeginClass<FrameLerpPosition, CS::FrameLerpTweener>("FrameLerpPosition")
      .Function<&FrameLerpPosition::ResetToBegin>("ResetToBegin")
      .Function<&FrameLerpPosition::Set>("Set")
      .Variable<&FrameLerpPosition::from>("from")
      .Variable<&FrameLerpPosition::to>("to")
      .Variable<&FrameLerpPosition::isLocal>("isLocal")
      .EndClass();
}

void RegisterFrameLerpScale(luabind::Registrar& r) {
  using CS::FrameLerpScale;
  r.BeginClass<FrameLerpScale, CS::FrameLerpTweener>("FrameLerpScale")
      .Function<&FrameLerpScale::ResetToBegin>("ResetToBegin")
      .Function<&FrameLerpScale::Set>("Set")
      .Variable<&FrameLerpScale::from>("from")
      .Variable<&FrameLerpScale::to>("to")
      .EndClass();
}

void RegisterIconMoveHandler(luabind::Registrar& r) {
  using CS::IconMoveHandler;
  r.BeginClass<IconMoveHandler, CachedWenkBehaviour>("IconMoveHandler")
      .Function<&IconMoveHandler::Init>("Init")
      .Variable<&IconMoveHandler::targetPosition>("targetPosition")
      .EndClass();
}

void RegisterMoveEffect(luabind::Registrar& r) {
  using CS::MoveEffect;
  r.BeginClass<MoveEffect, CachedWenkBehaviour>("MoveEffect").Function<&MoveEffect::Init>("Init").EndClass();
}

void RegisterGlivFollowSceneObj(luabind::Registrar& r) {
  using CS::GlivFollowSceneObj;
  // FollowOBJ and Offset are bound as getter and setter pairs, so an assignment from a script runs
  // set_FollowOBJ or set_Offset, while isGameObjectPoolObj is bound by a single pointer with no
  // setter. FollowOBJ alone uses the nullable form, which lets a script assign nil to it.
  r.BeginClass<GlivFollowSceneObj, CachedWenkBehaviour>("GlivFollowSceneObj")
      .Variable<&GlivFollowSceneObj::isGameObjectPoolObj>("isGameObjectPoolObj")
      .NullableVariable<&GlivFollowSceneObj::FollowOBJ, &GlivFollowSceneObj::set_FollowOBJ>("FollowOBJ")
      .Variable<&GlivFollowSceneObj::Offset, &GlivFollowSceneObj::set_Offset>("Offset")
      .EndClass();
}

void RegisterGlivTrackSceneObj(luabind::Registrar& r) {
  using CS::GlivTrackSceneObj;
  // NilAt<1> marks the first argument of SetTrackParam as one that may be nil.
  // SetTrackParamWithVector3 carries no such mark.
  r.BeginClass<GlivTrackSceneObj, CachedWenkBehaviour>("GlivTrackSceneObj")
      .Function<&GlivTrackSceneObj::SetTrackParam, luabind::NilAt<1>>("SetTrackParam")
      .Function<&GlivTrackSceneObj::SetTrackParamWithVector3>("SetTrackParamWithVector3")
      .EndClass();
}

void AddGlivTrackSceneObjPreload(luabind::Registrar& r) {
  // The type, the dotted name, the name constant and the Register routine must all mean the same
  // class. The name constant and the routine are separate template arguments, so a mismatched pair
  // copied from a neighbouring line would still compile and bind the wrong class.
  r.Preload<CS::GlivTrackSceneObj>("CS.GlivTrackSceneObj", LuaOpen<kCS, kGlivTrackSceneObj, RegisterGlivTrackSceneObj>);
}
void AddFlyObjectPreload(luabind::Registrar& r) {
  r.Preload<CS::FlyObject>("CS.FlyObject", LuaOpen<kCS, kFlyObject, RegisterFlyObject>);
}
void AddFrameLerpAlphaPreload(luabind::Registrar& r) {
  r.Preload<CS::FrameLerpAlpha>("CS.FrameLerpAlpha", LuaOpen<kCS, kFrameLerpAlpha, RegisterFrameLerpAlpha>);
}
void AddFrameLerpPositionPreload(luabind::Registrar& r) {
  r.Preload<CS::FrameLerpPosition>("CS.FrameLerpPosition", LuaOpen<kCS, kFrameLerpPosition, RegisterFrameLerpPosition>);
}
void AddFrameLerpScalePreload(luabind::Registrar& r) {
  r.Preload<CS::FrameLerpScale>("CS.FrameLerpScale", LuaOpen<kCS, kFrameLerpScale, RegisterFrameLerpScale>);
}
void AddFrameLerpTweenerPreload(luabind::Registrar& r) {
  r.Preload<CS::FrameLerpTweener>("CS.FrameLerpTweener", LuaOpen<kCS, kFrameLerpTweener, RegisterFrameLerpTweener>);
}
void AddGlivFollowSceneObjPreload(luabind::Registrar& r) {
  r.Preload<CS::GlivFollowSceneObj>("CS.GlivFollowSceneObj",
                                    LuaOpen<kCS, kGlivFollowSceneObj, RegisterGlivFollowSceneObj>);
}
void AddIconMoveHandlerPreload(luabind::Registrar& r) {
  r.Preload<CS::IconMoveHandler>("CS.IconMoveHandler", LuaOpen<kCS, kIconMoveHandler, RegisterIconMoveHandler>);
}
void AddMoveEffectPreload(luabind::Registrar& r) {
  r.Preload<CS::MoveEffect>("CS.MoveEffect", LuaOpen<kCS, kMoveEffect, RegisterMoveEffect>);
}

}  // namespace binder
