// The helper library's family of tweens, effects, rolling numbers, animations and sprite colours, added to
// the "LuaUtilityFunction" table that RegisterLuaUtilityFunction opens.

#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/ui/effects/tween_value.h"
#include "engine/animation/animation_state.h"
#include "luabind/registrar.h"
#include "widgets/tweens/value_tweens.h"

namespace binder {

void RegisterLuaUtilityMotionHelpers(luabind::Registrar& r) {
  using U = LuaUtilityFunction;
  r.BeginStaticClass("LuaUtilityFunction")
      // Toolkit tweens: their ends and timing, replays and finish call-backs, and starts on a scene object.
      .Function<&U::SetTweenAlpha>("SetTweenAlpha")
      .Function<&U::SetTweenPosition>("SetTweenPosition")
      .Function<&U::SetTweenScale>("SetTweenScale")
      .Function<&U::SetTweenRotation>("SetTweenRotation")
      .Function<&U::ReplayUITweener>("ReplayUITweener")
      .Function<&U::UITweenerAddOnFinished>("UITweenerAddOnFinished")
      .Function<&U::TweenPositionBegin>("TweenPositionBegin")
      .Function<&U::TweenAlphaBegin>("TweenAlphaBegin")
      .Function<&U::TweenScaleBegin>("TweenScaleBegin")
      .Function<&U::TweenRotationBegin>("TweenRotationBegin")
      .Function<&U::TweenValueBegin>("TweenValueBegin")
      .Function<&U::SpringPanel_Begin>("SpringPanel_Begin")
      // Particles flown to a point.
      .Function<&U::ParticleMoveEFX>("ParticleMoveEFX")
      // Rolling numbers on a scene object's label.
      .Function<&U::StartNumberTick1>("StartNumberTick1")
      .Function<&U::StartTickWithSuffWenZi>("StartTickWithSuffWenZi")
      .Function<&U::StartNumberTick1RandomNumber>("StartNumberTick1RandomNumber")
      .Function<&U::StartNumberTick2>("StartNumberTick2")
      .Function<&U::StartNumberTick2RandomNumber>("StartNumberTick2RandomNumber")
      .Function<&U::StartNumberTick3>("StartNumberTick3")
      // Animations and the colours of scene sprites.
      .Function<&U::ForeachAnimationState>("ForeachAnimationState")
      .Function<&U::AnimatorPlayFirstAnimation>("AnimatorPlayFirstAnimation")
      .Function<&U::GetZeltColor>("GetZeltColor")
      .Function<&U::SetZeltColor>("SetZeltColor")
      .Function<&U::GetSpriteRendererColor>("GetSpriteRendererColor")
      .Function<&U::SetSpriteRendererColor>("SetSpriteRendererColor")
      .EndClass();
}

}  // namespace binder
