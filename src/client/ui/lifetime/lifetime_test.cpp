// The lifetime behaviours on the virtual clock: delayed reveals, the shake, the timed fade and removal,
// the random phase, and the return of a pooled object.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/resources/pool/game_object_pool.h"
#include "client/testing/client_test_env.h"
#include "client/ui/lifetime/delayed_reveal.h"
#include "client/ui/lifetime/destroy_on_time.h"
#include "client/ui/lifetime/rand_anim.h"
#include "client/ui/lifetime/set_user_flag_when_disable.h"
#include "client/ui/lifetime/shake.h"
#include "engine/animation/animation.h"
#include "engine/core/world.h"
#include "widgets/sprites/sprite.h"

namespace {

using ObjectPtr = std::shared_ptr<engine::SceneObject>;

// Runs each test in frames of an eighth of a second, a length exact in binary, so 8 frames make
// exactly 1 s and waits can be checked to the frame.
class LifetimeTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseVirtualFrames(0.125);
  }
  // For each of `frames` frames whether the object was active at its end.
  std::vector<bool> Visible(const ObjectPtr& object, int frames) {
    std::vector<bool> seen;
    for (int i = 0; i < frames; ++i) {
      world().Step();
      seen.push_back(object->activeSelf());
    }
    return seen;
  }
};

TEST_F(LifetimeTest, DelayHidesItsObjectAfterEachActivationOrOnlyTheFirstWithRunOnce) {
  for (const bool runOnce : {false, true}) {
    SCOPED_TRACE(runOnce);
    auto object = world().CreateObject("Reward");
    // Inactive until the fields are set, because the first OnEnable already reads delayTime.
    object->SetActive(false);
    auto delay = object->AddComponent<Delay>();
    delay->delayTime = 0.5f;
    delay->runOnce = runOnce;
    object->SetActive(true);
    EXPECT_FALSE(object->activeSelf()) << "hidden at once";
    // Shown by the delayed call due half a second on: the end of the fourth frame.
    EXPECT_EQ(Visible(object, 5), (std::vector<bool>{false, false, false, true, true}));
    // The reveal in the fourth frame asks for the removal, and the fifth frame gives it time to
    // take effect.
    EXPECT_EQ(object->GetComponent<Delay>() == nullptr, runOnce) << "runOnce removes the component";
    object->SetActive(false);
    object->SetActive(true);
    // Without runOnce the reveal has put count back to 0, so this activation hides the object
    // again; with runOnce there is no component left to do so.
    EXPECT_EQ(object->activeSelf(), runOnce) << "a later activation";
    if (!runOnce) {
      EXPECT_EQ(Visible(object, 4), (std::vector<bool>{false, false, false, true}));
    }
  }
}

TEST_F(LifetimeTest, AnimationDelayHoldsTheAnimationFiveSecondsThenGoes) {
  auto object = world().CreateObject("Fish");
  object->SetActive(false);
  auto animation = object->AddComponent<engine::Animation>();
  object->AddComponent<AnimationDelay>();
  object->SetActive(true);
  EXPECT_FALSE(animation->enabled());
  // 39 frames make 4.875 s, just short of the wait, and one more reaches 5 s.
  world().RunFrames(39);
  EXPECT_FALSE(animation->enabled());
  world().RunFrames(1);
  EXPECT_TRUE(animation->enabled()) << "5 s on";
  world().Step();
  EXPECT_EQ(object->GetComponent<AnimationDelay>(), nullptr);

  auto plain = world().CreateObject("Plain");
  plain->AddComponent<AnimationDelay>();
  // 45 frames are 5.625 s, past the wait. Awake returned before scheduling Do, so the component
  // never removes itself.
  world().RunFrames(45);
  EXPECT_NE(plain->GetComponent<AnimationDelay>(), nullptr) << "without an animation nothing happens";
}

TEST_F(LifetimeTest, RandAnimGivesEveryActiveAnimationOneSharedPhase) {
  auto root = world().CreateObject("School");
  // Kept inactive while the children and clips are added, so that they are all in place when the
  // behaviour starts.
  root->SetActive(false);
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->length = 2;
  std::vector<std::shared_ptr<engine::Animation>> animations;
  for (const char* name : {"A", "B", "Hidden"}) {
    auto child = world().CreateObject(name, root);
    auto animation = child->AddComponent<engine::Animation>();
    animation->AddClip(clip, "swim");
    animation->AddClip(clip, "turn");
    animations.push_back(animation);
  }
  root->FindChild("Hidden")->SetActive(false);
  // 7 lies outside the 0 to 1 expected of the phase, so an overwritten time would show.
  for (const auto& state : animations[2]->states()) state->time = 7;
  root->AddComponent<RandAnim>();
  root->SetActive(true);
  world().Step();
  // The phase is random, so it is read from one state and the others are compared with it.
  const float phase = animations[0]->states()[0]->time;
  EXPECT_GE(phase, 0.0f);
  EXPECT_LE(phase, 1.0f);
  for (size_t i = 0; i < 2; ++i) {
    for (const auto& state : animations[i]->states()) EXPECT_EQ(state->time, phase);
  }
  for (const auto& state : animations[2]->states()) EXPECT_EQ(state->time, 7.0f) << "an inactive child keeps its own";
}

TEST_F(LifetimeTest, ShakeGoesUpForATenthOfASecondThenDown) {
  auto object = world().CreateObject("Buoy");
  object->AddComponent<Shake>();
  std::vector<float> heights;
  for (int i = 0; i < 6; ++i) {
    world().Step();
    // Rounded to thousandths, so that float residue from repeated small moves does not break the
    // exact comparison below.
    heights.push_back(std::round(object->transform()->localPosition().y * 1000) / 1000);
  }
  // One frame of an eighth passes 0.1 s: up once, turn (no move), down once, turn, up.
  EXPECT_EQ(heights, (std::vector<float>{0.01f, 0.01f, 0.0f, 0.0f, 0.01f, 0.01f}));
}

TEST_F(LifetimeTest, DestroyOnTimeFadesInASecondAndDetachesAtItsTime) {
  for (const bool withCallBack : {false, true}) {
    SCOPED_TRACE(withCallBack);
    auto parent = world().CreateObject("Effects");
    auto object = world().CreateObject("Splash", parent);
    auto sprite = object->AddComponent<widgets::Sprite>();
    auto timer = object->AddComponent<DestroyOnTime>();
    timer->set_Times(3);
    int calls = 0;
    if (withCallBack) timer->AddOnFinished([&] { ++calls; });
    world().RunFrames(8);
    EXPECT_LE(sprite->alpha(), 0.0f) << "a full fade takes 1 s, whatever the time";
    // These make 24 frames, or 3 s, yet the object is still there: Start runs within the first
    // frame and the wait counts from it, so the end falls in frame 25.
    world().RunFrames(16);
    EXPECT_TRUE(engine::Alive(object));
    EXPECT_EQ(object->parent(), parent);
    world().Step();
    // 3 s after the start: detached to the scene root, then destroyed or handed over.
    EXPECT_EQ(object->parent(), nullptr);
    EXPECT_EQ(calls, withCallBack ? 1 : 0);
    // Destroy takes effect later than the call, so the object is checked one frame after it was
    // detached.
    world().Step();
    // With a call-back set, clean returns before Destroy, and the object lives on for whoever took
    // it over.
    EXPECT_EQ(engine::Alive(object), withCallBack);
  }
}

TEST_F(LifetimeTest, ResetTimeStartsTheWaitAgain) {
  auto object = world().CreateObject("Splash");
  auto timer = object->AddComponent<DestroyOnTime>();
  timer->set_Times(1);
  world().RunFrames(6);
  // Six frames are 0.75 s, so the first call is still pending and is cancelled here. The new one
  // is due 8 frames on.
  timer->ResetTime();
  world().RunFrames(7);
  // 13 frames have passed, more than the first wait of 1 s would have allowed, but only 7 since
  // the reset.
  EXPECT_TRUE(engine::Alive(object));
  world().RunFrames(3);
  EXPECT_FALSE(engine::Alive(object));
}

TEST_F(LifetimeTest, DisablingAPooledObjectHandsItBackToThePool) {
  auto bullet = world().CreateObject("Bullet");
  bullet->AddComponent<SetUserFlagWhenDisable>();
  auto& pool = GameObjectPool::Instance();
  pool.AddGameObject("bullets_", bullet, true, false);
  world().Step();
  ASSERT_TRUE(pool.IsUsing(bullet));
  // Only the component is disabled, not the object; the test expects the pool to deactivate the
  // object as it takes it back.
  bullet->GetComponent<SetUserFlagWhenDisable>()->set_enabled(false);
  EXPECT_FALSE(pool.IsUsing(bullet));
  EXPECT_FALSE(bullet->activeSelf());
  EXPECT_EQ(pool.GetGameObject("bullets_", false), bullet) << "free to be given out again";
}

}  // namespace
