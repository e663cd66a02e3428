// The countdown on a real label, with frames of chosen lengths on the virtual clock.

#include "client/ui/labels/ui_label_cd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/testing/client_test_env.h"
#include "engine/core/world.h"
#include "widgets/text/label.h"

namespace {

// Puts a countdown and its label on one object. SetUp ends with a step so that Start has run
// before a test sets a value.
class UILabelCDTest : public hx::testing::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    UseVirtualFrames(0.5);
    // Lets a frame as long as 61.25 s reach deltaTime uncut; a lower cap would take fewer seconds
    // off than the tables expect.
    world().set_maximumDeltaTime(100);
    object_ = world().CreateObject("Countdown");
    label_ = object_->AddComponent<widgets::Label>();
    countdown_ = object_->AddComponent<UILabelCD>();
    world().Step();  // the start takes the label
  }
  void Frame(double seconds) {
    world().virtualClock()->set_frameDelta(seconds);
    world().Step();
  }

  std::shared_ptr<engine::SceneObject> object_;
  std::shared_ptr<widgets::Label> label_;
  std::shared_ptr<UILabelCD> countdown_;
};

TEST_F(UILabelCDTest, WholeSecondsComeOffAsTimePassesAndZeroHidesTheObject) {
  countdown_->UpdateView(125);
  EXPECT_EQ(label_->text(), "02:05");
  EXPECT_TRUE(object_->activeSelf());
  struct Step {
    double frame;
    std::string text;
    int32_t left;
    float kept;
  };
  // The rows build on each other: 0.75 + 0.5 = 1.25 takes one second and keeps 0.25, and in the
  // last row 0.75 + 61.25 = 62 brings 122 down to 60. The fractions are exact in binary, so no
  // rounding creeps in.
  const std::vector<Step> steps = {
      {0.5, "02:05", 125, 0.5f},  // no whole second yet
      {0.25, "02:05", 125, 0.75f},
      {0.5, "02:04", 124, 0.25f},
      {2.5, "02:02", 122, 0.75f},  // a long frame takes two seconds off and keeps the rest
      {61.25, "01:00", 60, 0.0f},
  };
  for (const Step& s : steps) {
    Frame(s.frame);
    EXPECT_EQ(label_->text(), s.text) << s.frame;
    EXPECT_EQ(countdown_->leftTime, s.left);
    EXPECT_FLOAT_EQ(countdown_->lostTime, s.kept);
  }
  // The steps add up to 65 s, so 59 more leave one second and the next frame ends the count.
  Frame(59);
  EXPECT_EQ(label_->text(), "00:01");
  EXPECT_TRUE(object_->activeSelf());
  Frame(1);
  EXPECT_FALSE(object_->activeSelf()) << "125 s after the start";
  EXPECT_EQ(countdown_->leftTime, 0);
}

TEST_F(UILabelCDTest, UpdateViewShowsOrHidesAtOnceAndMinutesAreNotCapped) {
  struct Case {
    int32_t seconds;
    bool active;
    std::string text;
  };
  // Division truncates toward zero, so -5 gives 0 minutes and -5 seconds, and the padding to two
  // digits comes after the sign.
  const std::vector<Case> cases = {{0, false, "00:00"}, {6000, true, "100:00"}, {59, true, "00:59"}, {-5, false, "00:-05"}};
  for (const Case& c : cases) {
    countdown_->UpdateView(c.seconds);
    EXPECT_EQ(object_->activeSelf(), c.active) << c.seconds;
    EXPECT_EQ(label_->text(), c.text);
    EXPECT_EQ(countdown_->lostTime, 0.0f);
  }
  // Inactive, it does not count.
  countdown_->UpdateView(0);
  // Written straight to the field, because UpdateView(10) would activate the object again.
  countdown_->leftTime = 10;
  Frame(3);
  EXPECT_EQ(countdown_->leftTime, 10);
}

TEST_F(UILabelCDTest, WithoutALabelItOnlyTellsSoWhenVerbose) {
  BaseConfig::debugOutPut = true;
  auto bare = world().CreateObject("Bare");
  auto countdown = bare->AddComponent<UILabelCD>();
  world().Step();
  EXPECT_TRUE(hx::testing::Logged("UILabelCD---------不支持的类型"));
  countdown->UpdateView(3);
  // 3 - 5 is below zero, so the object is hidden even though there is no label to write to.
  Frame(5);
  EXPECT_FALSE(bare->activeSelf());
}

}  // namespace
