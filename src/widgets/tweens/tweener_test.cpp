/*
 * Drives the easing curves and the value tweens on a virtual clock that moves 0.1 s with each
 * world step, so frame counts stand for known times. A tween fixes its start on its first update,
 * not in Begin, so n frames after Begin put it (n - 1) × 0.1 s along, less any delay. The tests
 * change delay, method and style between Begin and the next step, then check what arrives on the
 * object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/transform.h"
#include "widgets/core/widget.h"
#include "widgets/testing/ui_fixture.h"
#include "widgets/tweens/value_tweens.h"

namespace widgets {
namespace {

class TweenerTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    world->virtualClock()->set_frameDelta(0.1);
  }
};

TEST_F(TweenerTest, EasingCurvesMeetTheirEndsAndShapes) {
  for (auto m : {EaseMethod::Linear, EaseMethod::EaseIn, EaseMethod::EaseOut, EaseMethod::EaseInOut, EaseMethod::BounceIn,
                 EaseMethod::BounceOut}) {
    for (bool steeper : {false, true}) {
      EXPECT_NEAR(Ease(m, 0, steeper), 0, 1e-5) << static_cast<int>(m);
      EXPECT_NEAR(Ease(m, 1, steeper), 1, 1e-5) << static_cast<int>(m);
    }
  }
  EXPECT_FLOAT_EQ(Ease(EaseMethod::Linear, 0.25f, false), 0.25f);
  // Half way, ease-in lags the straight line and ease-out leads it; steeper curves make ease-in
  // lag further still.
  EXPECT_LT(Ease(EaseMethod::EaseIn, 0.5f, false), 0.5f);
  EXPECT_GT(Ease(EaseMethod::EaseOut, 0.5f, false), 0.5f);
  EXPECT_NEAR(Ease(EaseMethod::EaseInOut, 0.5f, false), 0.5f, 1e-6);
  EXPECT_LT(Ease(EaseMethod::EaseIn, 0.5f, true), Ease(EaseMethod::EaseIn, 0.5f, false));
  EXPECT_FLOAT_EQ(Ease(EaseMethod::Linear, 1.5f, false), 1.0f);  // clamped
}

TEST_F(TweenerTest, SamplesOnTheClockAfterTheDelayAndFinishesOnce) {
  auto object = world->CreateObject("moving", rootObject);
  std::vector<float> finishedAt;
  auto tween = TweenPosition::Begin(object, 1.0f, {100, 0, 0});
  tween->delay = 0.5f;
  widgets::Add(tween->onFinished, [&] {
    EXPECT_EQ(Tweener::current(), tween.get());
    finishedAt.push_back(static_cast<float>(world->time().unscaledTime));
  });
  world->Step();  // the tween starts (its first update fixes the start)
  world->Step();
  EXPECT_EQ(object->transform()->localPosition().x, 0);  // still in the delay
  world->RunFrames(6);  // 0.8 s on the clock: 0.2 s into the tween
  EXPECT_NEAR(object->transform()->localPosition().x, 20, 1e-3);
  // 0.2 s + 0.5 s = 0.7 s into the tween: 100 × 0.7 = 70.
  world->RunFrames(5);
  EXPECT_NEAR(object->transform()->localPosition().x, 70, 1e-3);
  // Only 0.3 s remain, so the clock runs well past the end; the object must still stop exactly on
  // the target.
  world->RunFrames(10);
  EXPECT_EQ(object->transform()->localPosition().x, 100);
  ASSERT_EQ(finishedAt.size(), 1u);
  EXPECT_FALSE(tween->enabled());
  world->RunFrames(5);
  EXPECT_EQ(finishedAt.size(), 1u);

  // Reset and play again: it runs again and finishes again, calling the same list.
  tween->ResetToBeginning();
  EXPECT_EQ(object->transform()->localPosition().x, 0);
  tween->PlayForward();
  // 2 s covers the 1 s duration and the 0.5 s delay, whether or not the delay counts again.
  world->RunFrames(20);
  EXPECT_EQ(finishedAt.size(), 2u);
  EXPECT_EQ(object->transform()->localPosition().x, 100);
}

TEST_F(TweenerTest, EasedAlphaPingPongAndZeroDuration) {
  auto widget = Make<Widget>("w", 0);
  auto alpha = TweenAlpha::Begin(widget->gameObject(), 1.0f, 0.0f);
  alpha->method = EaseMethod::EaseInOut;
  world->RunFrames(6);  // start + 5 steps: factor 0.5
  // Alpha goes from 1 to 0, so the blend 1 × (1 - f) + 0 × f is 1 - f.
  EXPECT_NEAR(widget->alpha(), 1 - Ease(EaseMethod::EaseInOut, 0.5f, false), 1e-4);

  auto scale = TweenScale::Begin(widget->gameObject(), 0.4f, {2, 2, 2});
  // Begin sets the style to Once, so a different one has to be set after it.
  scale->style = Tweener::Style::PingPong;
  world->RunFrames(5);  // start + 4 steps: there
  EXPECT_NEAR(widget->transform()->localScale().x, 2, 1e-4);
  // 0.2 s into the 0.4 s way back is half of it: 2 - 0.5 = 1.5.
  world->RunFrames(2);
  EXPECT_EQ(scale->direction(), Tweener::Direction::Reverse);
  EXPECT_NEAR(widget->transform()->localScale().x, 1.5, 1e-4);
  EXPECT_TRUE(scale->enabled());  // back and forth never finishes

  // No frame runs before the checks: Begin itself writes the colour and switches the tween off.
  auto color = TweenColor::Begin(widget->gameObject(), 0, {1, 0, 0, 1});
  EXPECT_EQ(widget->color(), (engine::Color{1, 0, 0, 1}));
  EXPECT_FALSE(color->enabled());
}

}  // namespace
}  // namespace widgets
