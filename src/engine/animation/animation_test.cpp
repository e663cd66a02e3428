/*
 * Runs the two animation components inside a World, so that time reaches them through frames as it
 * does in use. Each test adds a component to a new object, changes it through its public calls and
 * steps the world where time has to pass. One test fixes the frame delta and checks an exact
 * position; the others compare loosely or wait in a bounded loop.
 */
#include "engine/animation/animation.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/world.h"

namespace engine {
namespace {

TEST(AnimationTest, NamedClipsPlayInOrderAndOnceClipsStop) {
  World world;
  world.virtualClock()->set_frameDelta(0.1);
  auto animation = world.CreateObject("a")->AddComponent<Animation>();
  animation->playAutomatically = false;
  auto press = std::make_shared<AnimationClip>("press", 0.25f);
  // Must come before AddClip, because the state copies the clip's wrap mode when it is built.
  press->wrapMode = WrapMode::Once;
  animation->AddClip(press, "button_press");
  animation->AddClip(std::make_shared<AnimationClip>("idle", 1.0f), "idle");
  ASSERT_EQ(animation->GetClipCount(), 2);
  EXPECT_EQ(animation->states()[0]->name(), "button_press");
  EXPECT_EQ(animation->GetClip("idle")->length, 1.0f);
  EXPECT_FALSE(animation->Play("missing"));

  EXPECT_TRUE(animation->Play("button_press"));
  world.RunFrames(2);
  EXPECT_TRUE(animation->IsPlaying("button_press"));
  // Two frames of 0.1 over a length of 0.25 give 0.2 / 0.25 = 0.8.
  EXPECT_NEAR(animation->GetState("button_press")->normalizedTime(), 0.8f, 1e-4);
  // The first of these frames reaches 0.3, past the length, and disables the state.
  world.RunFrames(2);
  EXPECT_FALSE(animation->isPlaying());
  animation->CrossFade("idle");
  EXPECT_TRUE(animation->IsPlaying("idle"));
  EXPECT_FALSE(animation->IsPlaying("button_press"));
}

TEST(AnimationTest, AnimatorReplaysTheStateOfALayer) {
  World world;
  auto animator = world.CreateObject("m")->AddComponent<Animator>();
  // Without a controller there are no layers, so the record is the empty one.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0);
  animator->set_runtimeAnimatorController(std::make_shared<RuntimeAnimatorController>(
      "c", std::vector<std::vector<std::string>>{{"Idle", "Swim"}}));
  animator->Play("Swim", 0, 0.5f);
  world.RunFrames(3);
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Swim"));
  // No frame delta is set in this test, so it checks just that time moved on from 0.5.
  EXPECT_GT(info.normalizedTime, 0.5f);
  // Zero is not negative, so it resets the time, and the hash from the record is enough to find
  // the state again.
  animator->Play(info.fullPathHash, 0, 0);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
  animator->Play("Nope");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Swim"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(AnimationQueueTest, PlayModesAndQueuedPlays) {
  World world;
  auto animation = world.CreateObject("a")->AddComponent<Animation>();
  animation->playAutomatically = false;
  animation->AddClip(std::make_shared<AnimationClip>("walk", 0.5f), "walk");
  animation->AddClip(std::make_shared<AnimationClip>("wave", 0.5f), "wave");
  animation->AddClip(std::make_shared<AnimationClip>("jump", 0.5f), "jump");
  animation->GetState("wave")->layer = 1;
  animation->Play("walk");
  animation->Play("wave", PlayMode::StopSameLayer);  // another layer: walk goes on
  EXPECT_TRUE(animation->IsPlaying("walk"));
  // Now the layer no longer protects walk.
  animation->Play("wave", PlayMode::StopAll);
  EXPECT_FALSE(animation->IsPlaying("walk"));
  // Queued after the others: it starts once wave has ended.
  EXPECT_TRUE(animation->PlayQueued("jump"));
  EXPECT_FALSE(animation->IsPlaying("jump"));
  // The bound makes a queue that does not start fail the test instead of hanging it. Wave has the
  // default wrap mode throughout, so it ends after its 0.5 seconds and lets jump begin.
  for (int i = 0; i < 60 && !animation->IsPlaying("jump"); ++i) world.Step();
  EXPECT_TRUE(animation->IsPlaying("jump"));
  EXPECT_FALSE(animation->PlayQueued("missing"));
}

}  // namespace
}  // namespace engine
