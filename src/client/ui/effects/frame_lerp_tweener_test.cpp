// The frame-counted tweens: when each frame's value lands, where the delay falls, which way a backward
// tween runs, and the call-backs at the end.

#include "client/ui/effects/frame_lerp_tweener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/testing/client_test_env.h"
#include "engine/core/scene_object.h"
#include "widgets/core/widget.h"

namespace {

using engine::Vector3;

class FrameLerpTweenerTest : public hx::testing::ShellTest {
 protected:
  // The call-backs in the order they ran, with the frame they ran in.
  std::vector<std::string> calls;
  // The frame number is read when the call-back runs, not when it is made. The lambda keeps only
  // the pointer to `name`, so the text must outlive the tween; the tests pass string literals.
  std::function<void()> Note(const char* name) {
    return [this, name] { calls.push_back(std::string(name) + "@" + std::to_string(world().time().frameCount)); };
  }
};

TEST_F(FrameLerpTweenerTest, APositionTweenWaitsItsDelayThenEndsInItsLastFrame) {
  struct Case {
    int32_t delay, duration;
    bool forward;
    std::vector<float> xs;  // x after each frame
  };
  const Case cases[] = {
      {2, 4, true, {0, 0, 25, 50, 75, 100}},  // frames 1-2 wait, ends in frame 6 = 4 + 2
      {0, 4, true, {25, 50, 75, 100}},
      {0, 4, false, {75, 50, 25, 0}},  // backward: from `to` to `from`
      {1, 0, true, {0, 100}},          // no duration: the end in the first frame after the delay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.delay) + "/" + std::to_string(c.duration) + (c.forward ? " forward" : " back"));
    // The log belongs to the fixture and is shared by the cases, so each one starts it empty.
    calls.clear();
    auto tween = world().CreateObject("moved")->AddComponent<CS::FrameLerpPosition>();
    // y is 7 at both ends, so a tween that disturbed an unchanging axis would show.
    tween->Set(0, 7, 0, 100, 7, 0, c.duration);
    tween->delayFrames = c.delay;
    tween->onComplete = Note("onComplete");
    // Before `Play`, since the reset puts the frame count to 0 and `Play` puts it to 1; the other
    // way round each case would land one frame late.
    tween->ResetToBegin();
    tween->Play(c.forward, Note("played"));
    const int64_t start = world().time().frameCount;
    for (float x : c.xs) {
      // Checked before each step, so the tween must stay enabled through the waiting frames and up
      // to its last one.
      EXPECT_TRUE(tween->enabled());
      world().Step();
      EXPECT_EQ(tween->transform()->localPosition(), (Vector3{x, 7, 0})) << "frame " << world().time().frameCount - start;
    }
    EXPECT_FALSE(tween->enabled());
    // The first step still runs under the number `start`, hence the minus 1: six values end in
    // frame `start` + 5.
    const std::string last = std::to_string(start + static_cast<int64_t>(c.xs.size()) - 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"onComplete@" + last, "played@" + last}));
    // Two more frames show that a finished tween does not call back again.
    world().RunFrames(2);
    EXPECT_EQ(calls.size(), 2u);
  }
}

TEST_F(FrameLerpTweenerTest, AnAlphaTweenPlayedBackwardRunsFromItsEndToItsStart) {
  auto object = world().CreateObject("faded");
  auto widget = object->AddComponent<widgets::Widget>();
  auto tween = object->AddComponent<CS::FrameLerpAlpha>();
  tween->Set(0.2f, 1, 4);
  tween->ResetToBegin();
  // The reset shows `from` even though the run is backward, so the first step jumps from 0.2 to
  // 0.8.
  EXPECT_FLOAT_EQ(widget->alpha(), 0.2f);
  tween->onComplete = Note("onComplete");
  tween->Play(false, Note("played"));
  std::vector<float> alphas;
  for (int frame = 0; frame < 4; ++frame) {
    world().Step();
    alphas.push_back(widget->alpha());
  }
  const std::vector<float> expected = {0.8f, 0.6f, 0.4f, 0.2f};
  // Compared with a tolerance, as 0.2 and the values derived from it have no exact float form.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-6f) << "frame " << i + 1;
  EXPECT_FALSE(tween->enabled());
  ASSERT_EQ(calls.size(), 2u) << "the call-back given to Play runs too";
  // Only the name is compared; the "@frame" part is cut off.
  EXPECT_EQ(calls[0].substr(0, 10), "onComplete");
  EXPECT_EQ(calls[1].substr(0, 6), "played");

  // Without a widget the tween counts its frames and leaves alphas alone.
  auto bare = world().CreateObject("bare")->AddComponent<CS::FrameLerpAlpha>();
  bare->Set(0, 1, 2);
  bare->ResetToBegin();
  bare->Play(true, nullptr);
  // Two frames are the whole duration, so the tween must already be off although it had nothing to
  // write.
  world().RunFrames(2);
  EXPECT_FALSE(bare->enabled());
}

// Scale 1 to 3 in 2 frames: 2 after the first, 3 after the second, then the replay takes the same
// way back.
TEST_F(FrameLerpTweenerTest, AScaleTweenEndsInItsLastFrameAndACallBackMayPlayItAgain) {
  auto tween = world().CreateObject("grown")->AddComponent<CS::FrameLerpScale>();
  tween->Set(1, 1, 1, 3, 3, 3, 2);
  int rounds = 0;
  // Captured by reference, so the tween does not hold a shared pointer to itself. The round count
  // limits the replay to one; without it each end would start another run.
  tween->onComplete = [&] {
    if (++rounds == 1) tween->Play(false, Note("second"));
  };
  tween->Play(true, Note("first"));
  world().Step();
  EXPECT_EQ(tween->transform()->localScale(), (Vector3{2, 2, 2}));
  world().Step();
  EXPECT_EQ(tween->transform()->localScale(), (Vector3{3, 3, 3}));
  // The first end runs "first" alone, although `onComplete` had already installed "second":
  // `Finish` took its copies beforehand.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].substr(0, 5), "first");
  EXPECT_TRUE(tween->enabled()) << "played again from its own call-back";
  world().Step();
  EXPECT_EQ(tween->transform()->localScale(), (Vector3{2, 2, 2})) << "the replay starts at its first frame";
  world().Step();
  EXPECT_EQ(tween->transform()->localScale(), (Vector3{1, 1, 1}));
  EXPECT_EQ(rounds, 2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].substr(0, 6), "second");
  EXPECT_FALSE(tween->enabled());
}

}  // namespace
