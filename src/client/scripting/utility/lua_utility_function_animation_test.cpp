/*
 * Drives the animation and colour helpers from script text and checks their effect on the engine
 * components and on values read back from the script state. Each test builds objects in the
 * fixture's world and registers them under small ids before any script call, since the helpers
 * find their targets by id alone. Ids that name nothing, or in some cases an object of another
 * kind, are tried as well: the animation helpers must then raise a script error, while the colour
 * helpers must give zeros and change nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/scripting/utility/lua_utility_test_env.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/render/renderer.h"
#include "widgets/sprites2d/base_sprite.h"

namespace {

class AnimationHelpersTest : public hx::testing::LuaUtilityTest {
 protected:
  // An animation with the states walk, run and jump under id 1; its scene object is 2.
  std::shared_ptr<engine::Animation> Walker() {
    auto object = world().CreateObject("walker");
    auto animation = object->AddComponent<engine::Animation>();
    for (const char* name : {"walk", "run", "jump"}) {
      animation->AddClip(std::make_shared<engine::AnimationClip>(name), name);
    }
    Register(animation, 1);
    Register(object, 2);
    return animation;
  }
};

TEST_F(AnimationHelpersTest, EachStateReachesTheCallBackGlobalBeforeTheHelperReturns) {
  Walker();
  // During is filled in the same chunk, straight after the helper, so a call-back postponed to a
  // later frame would be absent from it.
  Run("LuaUtilityFunction.ForeachAnimationState(1, 9)  During = table.concat(Calls, ' ')");
  EXPECT_EQ(Eval("During"), "9:walk 9:run 9:jump");
  EXPECT_EQ(Eval("#Calls"), "3") << "nothing later";

  // A negative id, an unregistered one, and 2, which is registered but names the scene object
  // instead of its animation.
  for (const char* id : {"-1", "40", "2"}) {
    EXPECT_NE(ErrorOf(std::string("LuaUtilityFunction.ForeachAnimationState(") + id + ", 9)"), "") << id;
  }
}

TEST_F(AnimationHelpersTest, AFailingCallBackEndsTheWalkAndTheWalkLetsGoOfTheStates) {
  auto animation = Walker();
  // A weak pointer does not keep the state alive, so it can later show whether anything else still
  // owns it.
  const std::weak_ptr<engine::AnimationState> jump = animation->GetState("jump");
  Run(R"(
    Seen = {}
    Real = OstavCallBack.OstavCallBack
    OstavCallBack.OstavCallBack = function(id, state)
      Seen[#Seen + 1] = state.name
      if state.name == 'run' then error('no running here') end
    end
  )");
  // The script error raised for run passes out through the helper's loop, which is why the message
  // reaches the outer caller and jump gets no call.
  EXPECT_NE(ErrorOf("LuaUtilityFunction.ForeachAnimationState(1, 9)").find("no running here"), std::string::npos);
  EXPECT_EQ(Eval("table.concat(Seen, ' ')"), "walk run") << "jump is not visited";
  // Removing the clip takes away the component's hold on the state. A list left over from the
  // failed walk would still own it and keep the pointer from expiring.
  animation->RemoveClip("jump");
  EXPECT_TRUE(jump.expired()) << "the walk holds no state after its failure";

  // The global is not looked for first: without it the walk is an error for the script.
  Run("OstavCallBack = nil");
  // Walk and run are still there, which matters because the helper's own check for an absent
  // function applies only when there is a state to report.
  EXPECT_NE(ErrorOf("LuaUtilityFunction.ForeachAnimationState(1, 9)"), "");
}

TEST_F(AnimationHelpersTest, AnimatorReplaysTheStateItsFirstLayerIsInFromTheStart) {
  auto object = world().CreateObject("diver");
  auto animator = object->AddComponent<engine::Animator>();
  Register(animator, 3);
  auto bare = world().CreateObject("bare")->AddComponent<engine::Animator>();
  Register(bare, 4);

  Run("LuaUtilityFunction.AnimatorPlayFirstAnimation(4)");
  EXPECT_EQ(bare->playCount(), 0) << "no controller, nothing played";

  animator->set_runtimeAnimatorController(std::make_shared<engine::RuntimeAnimatorController>(
      "diver", std::vector<std::vector<std::string>>{{"idle", "dive"}}));
  // Dive is the second state and starts at 0.6, so the checks below can tell a replay of the
  // current state from a jump to idle or from no replay at all.
  animator->Play("dive", 0, 0.6f);
  const int32_t before = animator->playCount();
  Run("LuaUtilityFunction.AnimatorPlayFirstAnimation(3)");
  const engine::AnimatorStateInfo now = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(now.IsName("dive"));
  EXPECT_EQ(now.normalizedTime, 0);
  // Counted from before the helper call, because the Play above has already raised the counter.
  EXPECT_EQ(animator->playCount(), before + 1);

  for (const char* id : {"-1", "40", "1"}) {
    EXPECT_NE(ErrorOf(std::string("LuaUtilityFunction.AnimatorPlayFirstAnimation(") + id + ")"), "") << id;
  }
}

TEST_F(AnimationHelpersTest, SpriteColoursGoBothWaysByIdAndMissingSpritesGiveZeros) {
  auto sprite = world().CreateObject("coin")->AddComponent<widgets::sprites2d::Sprite2D>();
  // These fractions are exact in binary floating point, so the script prints them without rounding
  // noise and the rows can compare plain text.
  sprite->set_color({0.5f, 0.25f, 1, 0.75f});
  auto renderer = world().CreateObject("shell")->AddComponent<engine::SpriteRenderer>();
  renderer->color = {1, 0.5f, 0, 1};
  Register(sprite, 5);
  Register(renderer, 6);

  struct Row {
    const char* getter;
    const char* setter;
    int32_t id;
    const char* before;
    const char* after;  // after setting (0.125, 0.25, 0.5, 1)
  };
  const std::vector<Row> rows = {
      // Each other's kind, -1 and an unregistered id first: zeros, and setting changes nothing, which the
      // rows after them show.
      {"GetZeltColor", "SetZeltColor", 6, "0 0 0 0", "0 0 0 0"},
      {"GetSpriteRendererColor", "SetSpriteRendererColor", 5, "0 0 0 0", "0 0 0 0"},
      {"GetZeltColor", "SetZeltColor", -1, "0 0 0 0", "0 0 0 0"},
      {"GetSpriteRendererColor", "SetSpriteRendererColor", 40, "0 0 0 0", "0 0 0 0"},
      {"GetZeltColor", "SetZeltColor", 5, "0.5 0.25 1 0.75", "0.125 0.25 0.5 1"},
      {"GetSpriteRendererColor", "SetSpriteRendererColor", 6, "1 0.5 0 1", "0.125 0.25 0.5 1"},
  };
  const auto read = [&](const Row& row) {
    const std::string id = std::to_string(row.id);
    // The four zeros stand in for the getter's output parameters. The call gives the components
    // back as results, which the table joins into one text such as "0.5 0.25 1 0.75".
    return Eval("table.concat({LuaUtilityFunction." + std::string(row.getter) + "(" + id + ", 0, 0, 0, 0)}, ' ')");
  };
  for (const Row& row : rows) {
    EXPECT_EQ(read(row), row.before) << row.getter << " " << row.id;
    // The setter runs between two reads of the same id, so a row shows both the starting colour
    // and what the call did to it.
    Run("LuaUtilityFunction." + std::string(row.setter) + "(" + std::to_string(row.id) + ", 0.125, 0.25, 0.5, 1)");
    EXPECT_EQ(read(row), row.after) << row.setter << " " << row.id;
  }
}

}  // namespace
