/*
 * Drives the tween, particle and spring helpers from Lua chunks and checks what they did to the
 * C++ objects. The fixture puts four disabled tweens on one panel object and registers them and
 * the object under fixed ids, so that a Lua call and a C++ lookup reach the same thing. Where a
 * test needs motion, it starts it through a helper, advances the virtual clock by whole frames and
 * then compares transforms, tween ends or recorded call-backs. Each test also passes ids that are
 * missing or hold another kind of object, because some helpers ignore these, some return nil and
 * others raise an error.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/scripting/utility/lua_utility_test_env.h"
#include "client/ui/effects/particle_move.h"
#include "client/ui/effects/tween_value.h"
#include "engine/core/transform.h"
#include "engine/particles/particle_system.h"
#include "widgets/core/panel.h"
#include "widgets/scroll/spring_panel.h"
#include "widgets/tweens/value_tweens.h"

namespace {

// A panel with one toolkit tween of each kind: ids 1 alpha, 2 position, 3 scale, 4 rotation; the panel
// object is 5. Frames are 0.1 s.
class TweenHelpersTest : public hx::testing::LuaUtilityTest {
 protected:
  void SetUp() override {
    LuaUtilityTest::SetUp();
    // The tests count time in these frames: a run of 8 spans about 0.8 s, enough for a tween of
    // 0.5 s without delay to finish.
    world().virtualClock()->set_frameDelta(0.1);
    panel_ = world().CreateObject("panel");
    panel_->AddComponent<widgets::Panel>();
    Add<widgets::TweenAlpha>(1);
    Add<widgets::TweenPosition>(2);
    Add<widgets::TweenScale>(3);
    Add<widgets::TweenRotation>(4);
    Register(panel_, 5);
  }
  template <typename T>
  void Add(int32_t id) {
    auto tween = panel_->AddComponent<T>();
    // No setter call passes 0.25 as a delay or 2 as a duration, so reading "d0.25" or "t2" later
    // proves that the helper left that timing alone.
    tween->delay = 0.25f;
    tween->duration = 2;
    // Disabled, so the tween stays still until a helper starts it; the setter test relies on this
    // to show that setting alone starts nothing.
    tween->set_enabled(false);
    Register(tween, id);
  }
  template <typename T>
  std::shared_ptr<T> At(int32_t id) {
    // Gives null when the id holds an object of another type, which is how Ends finds out the kind
    // of a tween.
    return ObjectIDManager::Isntance().GetObject<T>(id);
  }
  // "from>to d<delay> t<duration>" of the tween under id.
  std::string Ends(int32_t id) {
    std::ostringstream out;
    const auto v = [&](engine::Vector3 p) { out << '(' << p.x << ',' << p.y << ',' << p.z << ')'; };
    // An id holds one object, so just one of the four typed lookups succeeds and one pair of ends
    // is written. The comma operators keep all three writes of a line under its if.
    if (auto a = At<widgets::TweenAlpha>(id)) out << a->from << '>' << a->to;
    if (auto p = At<widgets::TweenPosition>(id)) v(p->from), out << '>', v(p->to);
    if (auto s = At<widgets::TweenScale>(id)) v(s->from), out << '>', v(s->to);
    if (auto r = At<widgets::TweenRotation>(id)) v(r->from), out << '>', v(r->to);
    // Looked up through the common base, whatever the kind. The result is not checked, so the id
    // must be that of a registered tween.
    const auto tween = At<widgets::Tweener>(id);
    out << " d" << tween->delay << " t" << tween->duration;
    return out.str();
  }

  std::shared_ptr<engine::SceneObject> panel_;
};

// The rows run in order on the same four tweens, so each one sees what the earlier ones left. The
// last five rows aim at a wrong or missing id and expect an earlier row's text unchanged. Only -1
// means "keep": a delay of 0 is stored as 0.
TEST_F(TweenHelpersTest, SettersChangeTheEndsAndOnlyTheTimingThatIsNotMinusOne) {
  struct Row {
    const char* call;
    int32_t id;
    const char* ends;
  };
  const std::vector<Row> rows = {
      {"SetTweenAlpha(1, 0, 1, -1, -1)", 1, "0>1 d0.25 t2"},
      {"SetTweenAlpha(1, 0.5, 0.25, 0, 0.5)", 1, "0.5>0.25 d0 t0.5"},
      {"SetTweenPosition(2, 1, 2, 3, 4, 5, 6, 0.5, -1)", 2, "(1,2,3)>(4,5,6) d0.5 t2"},
      {"SetTweenScale(3, 1, 1, 1, 2, 3, 4, -1, 3)", 3, "(1,1,1)>(2,3,4) d0.25 t3"},
      {"SetTweenRotation(4, 0, 0, 0, 0, 0, 90, -1, -1)", 4, "(0,0,0)>(0,0,90) d0.25 t2"},
      // A tween of another kind, and a scene object, are no tween of the setter's kind.
      {"SetTweenAlpha(2, 9, 9, 9, 9)", 2, "(1,2,3)>(4,5,6) d0.5 t2"},
      {"SetTweenScale(2, 9, 9, 9, 9, 9, 9, 9, 9)", 2, "(1,2,3)>(4,5,6) d0.5 t2"},
      {"SetTweenPosition(5, 9, 9, 9, 9, 9, 9, 9, 9)", 2, "(1,2,3)>(4,5,6) d0.5 t2"},
      {"SetTweenRotation(-1, 9, 9, 9, 9, 9, 9, 9, 9)", 4, "(0,0,0)>(0,0,90) d0.25 t2"},
      {"SetTweenAlpha(40, 9, 9, 9, 9)", 1, "0.5>0.25 d0 t0.5"},
  };
  for (const Row& row : rows) {
    Run(std::string("LuaUtilityFunction.") + row.call);
    EXPECT_EQ(Ends(row.id), row.ends) << row.call;
  }
  for (const auto* tween : {"1", "2", "3", "4"}) {
    EXPECT_FALSE(At<widgets::Tweener>(std::stoi(tween))->enabled()) << "setting starts nothing";
  }
  // An unused id such as 40 is passed over in silence, but an id this large raises a Lua error.
  EXPECT_NE(ErrorOf("LuaUtilityFunction.SetTweenAlpha(100000, 0, 1, -1, -1)"), "") << "outside the table";
}

// The second argument of UITweenerAddOnFinished is an action id, recorded in Calls, not a tween
// id. Action 8 goes to a missing, an unregistered and a non-tween id, so an 8 in Calls would mean
// that one of these was accepted.
TEST_F(TweenHelpersTest, FinishCallBacksFireInOrderAtEveryFinishUntilCleaned) {
  Run(R"(
    local U = LuaUtilityFunction
    U.SetTweenPosition(2, 0, 0, 0, 10, 0, 0, 0, 0.5)
    U.UITweenerAddOnFinished(2, 3, false)
    U.UITweenerAddOnFinished(2, 4, false)
    U.UITweenerAddOnFinished(-1, 8, true)
    U.UITweenerAddOnFinished(40, 8, true)
    U.UITweenerAddOnFinished(5, 8, true)
    U.ReplayUITweener(2, 1)
  )");
  world().RunFrames(8);
  EXPECT_EQ(panel_->transform()->localPosition().x, 10);
  EXPECT_EQ(Eval("table.concat(Calls, ' ')"), "3:nil 4:nil");

  // Replayed after its finish: from the beginning again, and the list fires again.
  Run("LuaUtilityFunction.ReplayUITweener(2, 1)");
  // Checked before any frame runs: the replay itself puts the panel back at the start value.
  EXPECT_EQ(panel_->transform()->localPosition().x, 0) << "reset at once";
  world().RunFrames(8);
  EXPECT_EQ(Eval("table.concat(Calls, ' ')"), "3:nil 4:nil 3:nil 4:nil");

  // cleanOther drops the earlier call-backs; action id 0 is passed on like any other. A flag of 2 is not
  // forward: the tween plays in reverse and ends at `from`.
  Run("Calls = {} LuaUtilityFunction.UITweenerAddOnFinished(2, 5, true)"
      "  LuaUtilityFunction.UITweenerAddOnFinished(2, 0, false)  LuaUtilityFunction.ReplayUITweener(2, 2)");
  world().RunFrames(8);
  EXPECT_EQ(panel_->transform()->localPosition().x, 0);
  EXPECT_EQ(Eval("table.concat(Calls, ' ')"), "5:nil 0:nil");
}

// The parent stands at x = 100, so local and world positions of the fish differ and the last flag
// of TweenPositionBegin has a visible effect.
TEST_F(TweenHelpersTest, BeginHelpersRunTheObjectsOwnTweenFromItsPresentValueToTheTarget) {
  auto parent = world().CreateObject("parent");
  parent->transform()->set_localPosition({100, 0, 0});
  auto fish = world().CreateObject("fish", parent);
  fish->AddComponent<widgets::Panel>();
  fish->transform()->set_localPosition({1, 1, 0});
  Register(fish, 6);
  Run(R"(
    local U = LuaUtilityFunction
    Begun = {U.TweenPositionBegin(6, 0.5, 10, 20, 0, false), U.TweenScaleBegin(6, 0.5, 2, 3, 4),
             U.TweenRotationBegin(6, 0.5, 0, 0, 90), U.TweenAlphaBegin(6, 0.5, 0.25, 0.25)}
    Missing = tostring(U.TweenPositionBegin(-1, 0.5, 1, 1, 1, true)) .. tostring(U.TweenAlphaBegin(40, 1, 0, 0))
              .. tostring(U.TweenScaleBegin(2, 1, 1, 1, 1)) .. tostring(U.TweenRotationBegin(1, 1, 1, 1, 1))
  )");
  EXPECT_EQ(Eval("Missing"), "nilnilnilnil") << "missing, unregistered, or a tween instead of a scene object";
  EXPECT_EQ(Eval("Begun[1].from.x .. ',' .. Begun[1].from.y .. ' ' .. Begun[2].to.z .. ' ' .. Begun[4].delay"),
            "1,1 4 0.25");
  EXPECT_EQ(Eval("Begun[1] == LuaUtilityFunction.TweenPositionBegin(6, 0.5, 10, 20, 0, false)"), "true")
      << "the object's one tween of the kind, started again";
  // The alpha tween takes longest: 0.25 s of delay and 0.5 s of running make 0.75 s, within the 1
  // s of these ten frames.
  world().RunFrames(10);
  const engine::Transform& t = *fish->transform();
  EXPECT_EQ(t.localPosition(), (engine::Vector3{10, 20, 0}));
  EXPECT_EQ(t.localScale(), (engine::Vector3{2, 3, 4}));
  EXPECT_NEAR(t.localEulerAngles().z, 90, 1e-3);
  EXPECT_FLOAT_EQ(fish->GetComponent<widgets::Panel>()->alpha(), 0.25f);
  // The position helper has been called twice by now, yet it reused the tween it had added the
  // first time.
  EXPECT_EQ(fish->GetComponents<widgets::TweenPosition>().size(), 1u);

  // In world space the target is where the object ends up in the scene.
  Run("LuaUtilityFunction.TweenPositionBegin(6, 0.5, 30, 0, 0, true)");
  world().RunFrames(10);
  // World x 30 under a parent at 100 is local x 30 - 100 = -70.
  EXPECT_NEAR(t.position().x, 30, 1e-4);
  EXPECT_NEAR(t.localPosition().x, -70, 1e-4);
}

TEST_F(TweenHelpersTest, TheValueTweenRunsOnTheObjectAndAMissingObjectGivesNothing) {
  // Id 1 is registered but holds a tween, not a scene object, so it gives nil just as -1 does.
  Run("Tween = LuaUtilityFunction.TweenValueBegin(5, 0.5, 8)"
      "  Missing = tostring(LuaUtilityFunction.TweenValueBegin(-1, 0.5, 8))"
      "  .. tostring(LuaUtilityFunction.TweenValueBegin(1, 0.5, 8))");
  EXPECT_EQ(Eval("Missing"), "nilnil");
  const auto tween = panel_->GetComponent<TweenValue>();
  ASSERT_TRUE(tween);
  // Beginning again returns the same tween. No frame has run in between, so its start value is
  // still 0 when it is read below.
  EXPECT_EQ(Eval("Tween == LuaUtilityFunction.TweenValueBegin(5, 0.5, 8)"), "true");
  world().RunFrames(8);
  EXPECT_EQ(Eval("Tween.value"), "8");
  EXPECT_EQ(tween->from, 0) << "from the value it had";
}

TEST_F(TweenHelpersTest, ParticlesFlyToThePointAndAMissingObjectIsAnError) {
  auto effect = world().CreateObject("effect");
  auto system = world().CreateObject("sparks", effect)->AddComponent<engine::ParticleSystem>();
  // Stopped, so the system emits no particles of its own among the two placed by hand.
  system->Stop();
  std::vector<engine::Particle> sparks(2);
  sparks[0].position = {0, 0, 0};
  sparks[1].position = {10, 0, 0};
  // A lifetime far beyond the test keeps both particles alive until they are read back.
  for (auto& spark : sparks) spark.remainingLifetime = spark.startLifetime = 100;
  system->SetParticles(sparks, 2);
  Register(effect, 6);
  Register(world().CreateObject("bare"), 7);

  // Id 7 has no particle system on or below it; unlike a missing object, that is not among the
  // error cases below.
  Run("LuaUtilityFunction.ParticleMoveEFX(6, 1, 4, 4, 0)  LuaUtilityFunction.ParticleMoveEFX(7, 1, 4, 4, 0)");
  ASSERT_TRUE(effect->GetComponent<ParticleMove>()) << "on the object, its system below it";
  world().RunFrames(6);  // 0.5 s
  std::vector<engine::Particle> now(2);
  system->GetParticles(now);
  // Half of the 1 s flight has passed, so each particle is midway between its own start and
  // (4,4,0): from x = 10 that is (10 + 4) / 2 = 7.
  EXPECT_EQ(now[0].position, (engine::Vector3{2, 2, 0}));
  EXPECT_EQ(now[1].position, (engine::Vector3{7, 2, 0}));
  for (const char* id : {"-1", "40", "1"}) {
    EXPECT_NE(ErrorOf(std::string("LuaUtilityFunction.ParticleMoveEFX(") + id + ", 1, 0, 0, 0)"), "") << id;
  }
}

TEST_F(TweenHelpersTest, SpringMovesThePanelAndAMissingObjectIsAnError) {
  Run("LuaUtilityFunction.SpringPanel_Begin(5, 0, 50, 0, 13)");
  const auto spring = panel_->GetComponent<widgets::SpringPanel>();
  ASSERT_TRUE(spring);
  EXPECT_EQ(spring->strength, 13);
  // Six seconds let the spring settle, so the position can be compared exactly.
  world().RunFrames(60);
  EXPECT_EQ(panel_->transform()->localPosition(), (engine::Vector3{0, 50, 0}));
  // The clip offset moves against the panel, 50 up and 50 down, so the clipped window keeps its
  // place on the screen.
  EXPECT_EQ(panel_->GetComponent<widgets::Panel>()->clipOffset().y, -50) << "the window stays put";
  for (const char* id : {"-1", "40", "2"}) {
    EXPECT_NE(ErrorOf(std::string("LuaUtilityFunction.SpringPanel_Begin(") + id + ", 0, 0, 0, 8)"), "") << id;
  }
}

}  // namespace
