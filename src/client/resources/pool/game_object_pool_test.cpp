/*
 * Drives the pool through a small world and checks three things together: which object a get
 * returns, what the object's flag says, and how the object looks while released. Objects enter the
 * pool through the loading coroutine or through AddGameObject, move between used and free through
 * SetUserFlag, and leave it by the countdown or by ClearPool. Keys are checked in their joined
 * form, so a get of Res/Fish with no child is found under "Res/Fish_". Several tests depend on
 * call order, because a busy object forces a new load while a released one is handed out again.
 */
#include "client/resources/pool/game_object_pool.h"

#include <gtest/gtest.h>

#include "client/core/scheduler/update_manager.h"
#include "client/resources/manager/resource_test_env.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/world.h"
#include "engine/particles/particle_system.h"
#include "widgets/tweens/value_tweens.h"

namespace {

using hx::testing::Logged;

// Supplies the separate ways in which time passes here: PumpUntilDone for loads, RunGameSeconds
// for delayed releases and SecondTicks for the countdown to destruction.
class GameObjectPoolTest : public hx::testing::ResourceTest {
 protected:
  // Res/Fish is an object with one child, so both the whole template and a descendant can be asked
  // for. Res/Note loads as a text asset, which gives the wrong-type case a resource that exists
  // but cannot be copied into the scene.
  void SetUp() override {
    ResourceTest::SetUp();
    WriteTemplate("LoadResources/Res/Fish.ast", "Fish", {{"children", {{{"name", "Fin"}}}}});
    WriteText("LoadResources/Res/Note.ast", "Note");
  }
  GameObjectPool& pool() { return GameObjectPool::Instance(); }

  // Runs a whole get to its end and returns what it left in param->param. The result is null when
  // nothing was delivered, or when the delivered object is not a scene object, so failure tests
  // can compare with nullptr.
  std::shared_ptr<engine::SceneObject> Get(const std::string& res, const std::string& child = "",
                                           bool notSetActive = false) {
    auto param = std::make_shared<CoroutineParam>();
    auto task = Start(pool().GetGameObjectCoroutine(res, child, param, notSetActive));
    EXPECT_TRUE(PumpUntilDone({task}));
    return std::dynamic_pointer_cast<engine::SceneObject>(param->param);
  }
  // Game time moves a tenth of a second per frame (a frame's game time is capped).
  void RunGameSeconds(double seconds) {
    world().virtualClock()->set_frameDelta(0.1);
    // Adding 0.5 before the cast rounds to the nearest frame: 4.9 seconds gives 49 frames and 0.2
    // gives 2, even if the product falls slightly below the whole number.
    world().RunFrames(static_cast<int32_t>(seconds * 10 + 0.5));
  }
  void SecondTicks(int ticks) {
    // More than a second each, so the one-second list runs on every call.
    for (int i = 0; i < ticks; ++i) UpdateManager::Instance().Update(0, 0, 1.5f);
  }
};

// Both gets are started before either is pumped, so the second cannot be served with the first
// one's object. Each caller must be called back once and own a different copy, both marked in use.
TEST_F(GameObjectPoolTest, TwoGetsOfANewKeyInOneFrameMakeTwoCopies) {
  int delivered = 0;
  std::vector<std::shared_ptr<engine::Coroutine>> tasks;
  std::vector<std::shared_ptr<CoroutineParam>> params;
  for (int i = 0; i < 2; ++i) {
    params.push_back(std::make_shared<CoroutineParam>());
    params.back()->handleWithParam = [&](std::shared_ptr<engine::Object>) { ++delivered; };
    tasks.push_back(Start(pool().GetGameObjectCoroutine("Res/Fish", "", params.back(), false)));
  }
  ASSERT_TRUE(PumpUntilDone(tasks));
  EXPECT_EQ(delivered, 2);
  const auto& list = pool().gameobjSets.at("Res/Fish_");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[0], list[1]);
  EXPECT_TRUE(pool().IsUsing(list[0]) && pool().IsUsing(list[1]));
  EXPECT_EQ(list[0]->name(), "Fish(Clone)");
}

TEST_F(GameObjectPoolTest, AFreeObjectIsTakenAgainAndABusyKeyLoadsAnother) {
  auto first = Get("Res/Fish");
  ASSERT_TRUE(first);
  EXPECT_EQ(pool().GetGameObject("Res/Fish_", false), nullptr) << "the only object is in use";
  auto second = Get("Res/Fish");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);

  // A delay of exactly -1 releases within the call, so the next lines can check the flag and the
  // active state without running a frame.
  pool().SetUserFlag(first, false, -1, false);
  EXPECT_FALSE(pool().IsUsing(first));
  EXPECT_FALSE(first->activeSelf());
  // Reuse answers in the step in which the get starts.
  auto param = std::make_shared<CoroutineParam>();
  auto task = Start(pool().GetGameObjectCoroutine("Res/Fish", "", param, false));
  EXPECT_TRUE(task->isDone());
  EXPECT_EQ(param->param, first);
  EXPECT_TRUE(first->activeSelf());

  pool().SetUserFlag(second, false, -1, false);
  // The first object is in use again by now, so the search has to pass over it and return the
  // second. The list still holds 2 entries, because reuse adds none.
  EXPECT_EQ(pool().GetGameObject("Res/Fish_", false), second);
  EXPECT_EQ(pool().gameobjSets.at("Res/Fish_").size(), 2u);

  // The child name is part of the key, so this copy of Fin goes into a list of its own and leaves
  // the two whole fish alone.
  auto fin = Get("Res/Fish", "Fin");
  ASSERT_TRUE(fin);
  EXPECT_EQ(fin->name(), "Fin(Clone)");
  EXPECT_EQ(pool().gameobjSets.at("Res/Fish_Fin").size(), 1u);
}

// Covers a missing resource, a missing child and a resource of the wrong type. The last check
// makes sure that a failed load does not leave an empty list behind under its key.
TEST_F(GameObjectPoolTest, LoadsThatGiveNoTemplateDeliverNothing) {
  EXPECT_EQ(Get("Res/Missing"), nullptr);
  EXPECT_EQ(Get("Res/Fish", "NoSuchChild"), nullptr);
  EXPECT_EQ(Get("Res/Note"), nullptr);
  EXPECT_TRUE(Logged("Res/Note   GameObjectPool Load Wrong Type TextAsset"));
  EXPECT_EQ(Get("Res/Note", "Child"), nullptr);
  EXPECT_EQ(pool().gameobjSets.count("Res/Note_"), 0u);
}

// Both releases are requested at time 0. At 4.9 seconds the 2-second one would long have fired, so
// still being in use proves that it was replaced; at 5.1 seconds the second one has run.
TEST_F(GameObjectPoolTest, ALaterDelayedReleaseReplacesAnEarlierOneAndATakeCancelsIt) {
  auto go = Get("Res/Fish");
  pool().SetUserFlag(go, false, 2, false);
  pool().SetUserFlag(go, false, 5, false);
  RunGameSeconds(4.9);
  EXPECT_TRUE(pool().IsUsing(go));
  RunGameSeconds(0.2);
  EXPECT_FALSE(pool().IsUsing(go));
  EXPECT_FALSE(go->activeSelf());

  // Taken while a delayed release is pending: it stays in use and shown.
  pool().SetUserFlag(go, true, 0, false);
  pool().SetUserFlag(go, false, 2, false);
  pool().SetUserFlag(go, true, 0, false);
  RunGameSeconds(3);
  EXPECT_TRUE(pool().IsUsing(go));
  EXPECT_TRUE(go->activeSelf());
  // That is 61 ticks, one more than a full countdown, so an object that had wrongly kept its
  // countdown would be gone by now.
  SecondTicks(UserFlag::kReleasedTicks + 1);
  EXPECT_FALSE(go->destroyed());
}

// Parking overwrites the position, and a later take does not bring back {1, 2, 3}. Whoever takes a
// kept-active object must therefore set its position.
TEST_F(GameObjectPoolTest, AnObjectKeptActiveIsParkedWhenReleased) {
  auto go = Get("Res/Fish", "", /*notSetActive=*/true);
  go->transform()->set_position({1, 2, 3});
  pool().SetUserFlag(go, false, -1, true);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(go->transform()->position().y, 10000);
  EXPECT_FALSE(pool().IsUsing(go));
  EXPECT_EQ(pool().GetGameObject("Res/Fish_", true), go);
  EXPECT_EQ(go->transform()->position().y, 10000) << "the taker places the object";
}

// Builds Effect with the children Body and Sparks, and Hidden below Body, so that parts sit on the
// root, on a child and on an inactive grandchild. One release and one take then show how each kind
// of part is switched.
TEST_F(GameObjectPoolTest, AnObjectKeptActiveSwitchesItsAnimatedPartsOffAndOnAgain) {
  auto go = world().CreateObject("Effect");
  auto child = [&](const char* name, const std::shared_ptr<engine::SceneObject>& parent) {
    auto c = world().CreateObject(name);
    c->SetParent(parent);
    return c;
  };
  auto body = child("Body", go);
  auto hidden = child("Hidden", body);
  auto sparks = child("Sparks", go);

  auto autoPlay = body->AddComponent<engine::Animation>();
  autoPlay->clip = std::make_shared<engine::AnimationClip>("spin");
  auto manual = hidden->AddComponent<engine::Animation>();  // inactive parts are switched too
  manual->playAutomatically = false;
  manual->AddClip(std::make_shared<engine::AnimationClip>("wave"), "wave");
  manual->Play("wave");
  hidden->SetActive(false);
  auto animator = go->AddComponent<engine::Animator>();
  animator->set_runtimeAnimatorController(
      std::make_shared<engine::RuntimeAnimatorController>("fish", std::vector<std::vector<std::string>>{{"Idle", "Swim"}}));
  // Swim is not the first state in the list, so finding it again after the take shows that the
  // current state was replayed and not the first one.
  animator->Play("Swim");
  // An animator without a controller has no state to replay; it must still be disabled and enabled
  // like the others.
  auto noController = body->AddComponent<engine::Animator>();
  auto tween = body->AddComponent<widgets::TweenPosition>();
  sparks->AddComponent<engine::ParticleSystem>();
  // The second system on the same object checks that a carrier with several systems is still
  // switched off and on correctly.
  sparks->AddComponent<engine::ParticleSystem>();
  world().Step();  // the animation player starts by itself; the animator's time moves on
  ASSERT_TRUE(autoPlay->isPlaying());
  ASSERT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);

  pool().AddGameObject("effect", go, true, true);
  pool().SetUserFlag(go, false, -1, true);
  EXPECT_TRUE(go->activeSelf());
  EXPECT_EQ(go->transform()->position().y, 10000);
  EXPECT_FALSE(autoPlay->enabled() || autoPlay->isPlaying());
  EXPECT_FALSE(manual->enabled() || manual->isPlaying());
  EXPECT_FALSE(animator->enabled() || noController->enabled() || tween->enabled());
  EXPECT_FALSE(sparks->activeSelf());
  EXPECT_TRUE(body->activeSelf()) << "only the particle objects are deactivated";

  // Read after the release, so the comparison below counts only the plays made by the take, which
  // must be exactly one.
  const int32_t plays = animator->playCount();
  ASSERT_EQ(pool().GetGameObject("effect", true), go);
  EXPECT_TRUE(autoPlay->enabled() && autoPlay->IsPlaying("spin"));
  EXPECT_TRUE(manual->enabled());
  EXPECT_FALSE(manual->isPlaying()) << "a player that does not play by itself stays stopped";
  EXPECT_TRUE(animator->enabled() && noController->enabled() && tween->enabled());
  EXPECT_EQ(animator->playCount(), plays + 1);
  const engine::AnimatorStateInfo state = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(state.IsName("Swim")) << "the current state again, from its start";
  EXPECT_EQ(state.normalizedTime, 0);
  EXPECT_TRUE(sparks->activeSelf());
  EXPECT_FALSE(hidden->activeSelf()) << "an inactive child is left as it was";

  // The parts are gathered once: one added later is not switched.
  auto late = body->AddComponent<widgets::TweenScale>();
  pool().SetUserFlag(go, false, -1, true);
  EXPECT_TRUE(late->enabled());
  EXPECT_FALSE(tween->enabled());
}

// Release sets the countdown to 60. After 59 ticks it stands at 1 and the object lives; the next
// tick brings it to 0 and destroys it.
TEST_F(GameObjectPoolTest, AReleasedObjectDiesOnItsSixtiethTickAndIsDroppedFromItsKey) {
  auto go = Get("Res/Fish");
  // The id is read while the object is alive, because the flag's entry is looked up by it after
  // the destruction.
  const int32_t id = go->GetInstanceID();
  pool().SetUserFlag(go, false, -1, false);
  SecondTicks(UserFlag::kReleasedTicks - 1);
  EXPECT_FALSE(go->destroyed());
  SecondTicks(1);
  EXPECT_TRUE(go->destroyed());

  // This get must come before the two checks below: the search is what drops the dead entry from
  // the list. The key itself stays, with an empty list.
  EXPECT_EQ(pool().GetGameObject("Res/Fish_", false), nullptr);
  EXPECT_TRUE(pool().gameobjSets.at("Res/Fish_").empty());
  EXPECT_FALSE(pool().flagsDic.contains(id));
  auto fresh = Get("Res/Fish");
  ASSERT_TRUE(fresh);
  EXPECT_NE(pool().GetUserFlag(fresh), nullptr);
  EXPECT_EQ(pool().GetUserFlag(fresh)->gameObject(), fresh) << "a new object has a flag of its own";
}

// The pool does not filter duplicates, so one object can fill two entries that share a single
// flag. Adding an object as free releases it with a delay, which is why it is hidden only after a
// step.
TEST_F(GameObjectPoolTest, AddedObjectsAreListedAsGivenAndHiddenAtTheNextDelayedPass) {
  auto go = world().CreateObject("Marker");
  pool().AddGameObject("marker", go, true, false);
  pool().AddGameObject("marker", go, true, false);
  EXPECT_EQ(pool().gameobjSets.at("marker").size(), 2u);
  EXPECT_EQ(pool().GetGameObject("marker", false), nullptr) << "both entries are the one object in use";

  auto free = world().CreateObject("Free");
  pool().AddGameObject("free", free, false, false);
  EXPECT_TRUE(free->activeSelf()) << "not within the call";
  world().Step();
  EXPECT_FALSE(free->activeSelf());
  EXPECT_EQ(pool().GetGameObject("free", false), free);

  // Null objects must be accepted without a crash by adding, flagging and asking, and a null
  // object counts as not in use.
  pool().AddGameObject("none", nullptr, true, false);
  pool().SetUserFlag(nullptr, true, -1, false);
  EXPECT_FALSE(pool().IsUsing(nullptr));
}

TEST_F(GameObjectPoolTest, ClearPoolDestroysUsedAndFreeObjects) {
  auto used = Get("Res/Fish");
  // The first fish is still in use, so this get makes a second object; the pool then holds one
  // used and one free object when it is cleared.
  auto free = Get("Res/Fish");
  pool().SetUserFlag(free, false, -1, false);
  pool().ClearPool();
  EXPECT_TRUE(used->destroyed());
  EXPECT_TRUE(free->destroyed());
  EXPECT_TRUE(pool().gameobjSets.empty());
  EXPECT_TRUE(pool().flagsDic.empty());
}

}  // namespace
