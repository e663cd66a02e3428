// The animation helpers (walking a legacy animation's states into the scripts, replaying an animator's
// current state) and the colours of scene sprites.

#include <memory>
#include <stdexcept>
#include <vector>

#include "client/scripting/sink/ostav_callback.h"
#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "luabind/stack.h"
#include "widgets/sprites2d/base_sprite.h"

namespace {

using hx::script_helpers::Require;
using hx::script_helpers::Resolve;

void Unpack(engine::Color c, float& r, float& g, float& b, float& a) {
  r = c.r;
  g = c.g;
  b = c.b;
  a = c.a;
}

}  // namespace

void LuaUtilityFunction::ForeachAnimationState(int32_t animationID, int32_t funcID) {
  const auto animation = Require<engine::Animation>(animationID, "ForeachAnimationState");
  // The walk goes over its own list of the states, released however the walk ends, so a call-back that
  // adds or removes clips changes neither the walk nor the component's list under it.
  const std::vector<std::shared_ptr<engine::AnimationState>> states = animation->states();
  const luabind::LuaFunction callBack = OstavCallBack::OstavCallBackFunction();
  if (!states.empty() && !callBack) {
    throw std::runtime_error("ForeachAnimationState: OstavCallBack.OstavCallBack is not a function");
  }
  for (const auto& state : states) callBack.Call(funcID, state);
}

void LuaUtilityFunction::AnimatorPlayFirstAnimation(int32_t aniID) {
  const auto animator = Require<engine::Animator>(aniID, "AnimatorPlayFirstAnimation");
  if (!animator->runtimeAnimatorController()) return;
  animator->Play(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, 0.0f);
}

void LuaUtilityFunction::GetZeltColor(int32_t id, float& cR, float& cG, float& cB, float& cA) {
  const auto sprite = Resolve<widgets::sprites2d::BaseSprite>(id);
  Unpack(sprite ? sprite->color() : engine::Color{0, 0, 0, 0}, cR, cG, cB, cA);
}

void LuaUtilityFunction::SetZeltColor(int32_t id, float r, float g, float b, float a) {
  if (const auto sprite = Resolve<widgets::sprites2d::BaseSprite>(id)) sprite->set_color({r, g, b, a});
}

void LuaUtilityFunction::GetSpriteRendererColor(int32_t rendererID, float& r, float& g, float& b, float& a) {
  const auto renderer = Resolve<engine::SpriteRenderer>(rendererID);
  Unpack(renderer ? renderer->color : engine::Color{0, 0, 0, 0}, r, g, b, a);
}

void LuaUtilityFunction::SetSpriteRendererColor(int32_t rendererID, float r, float g, float b, float a) {
  if (const auto renderer = Resolve<engine::SpriteRenderer>(rendererID)) renderer->color = {r, g, b, a};
}
