#include "client/ui/buttons/button_cd.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/ui/buttons/buttons_test_env.h"
#include "widgets/controls/button.h"
#include "widgets/text/label.h"

namespace {

using Runs = std::vector<std::pair<std::string, int>>;

class ButtonCDTest : public hx::testing::ButtonsTest {
 protected:
  // A button with a child "Label" reading "OK" and the cooldown.
  std::shared_ptr<ButtonCD> MakeCooldown(float seconds, bool showCD) {
    auto object = MakeButton("Buy");
    button = object->AddComponent<widgets::Button>();
    label = world().CreateObject("Label", object)->AddComponent<widgets::Label>();
    label->set_text("OK");
    auto cd = object->AddComponent<ButtonCD>();
    cd->CD = seconds;
    cd->showCD = showCD;
    world().Step();
    return cd;
  }
  // The label's text frame by frame after a click until the button is enabled again, as runs of equal texts.
  Runs CoolDownRuns(int maxFrames = 200) {
    Click({});
    Runs runs;
    for (int i = 0; i < maxFrames && !(button->isEnabled() && !runs.empty()); ++i) {
      world().Step();
      if (runs.empty() || runs.back().first != label->text()) {
        runs.emplace_back(label->text(), 1);
      } else {
        ++runs.back().second;
      }
      if (i == 0) {
        EXPECT_FALSE(button->isEnabled()) << "disabled one frame after the click";
      }
    }
    return runs;
  }

  std::shared_ptr<widgets::Button> button;
  std::shared_ptr<widgets::Label> label;
};

TEST_F(ButtonCDTest, TheLabelCountsTheWholeSecondsDownAndGetsItsTextBack) {
  // Frames of 1/8 s: "3" for the frame the count starts, then each whole second for eight frames; the
  // button comes back 3 s after it was disabled, with the label's own text, in the frame that would have
  // shown the last "0".
  struct Case {
    float seconds;
    float timeScale;
    Runs runs;
  };
  const std::vector<Case> cases = {
      {3, 1, {{"OK", 1}, {"3", 1}, {"2", 8}, {"1", 8}, {"0", 6}, {"OK", 1}}},
      {1.5f, 1, {{"OK", 1}, {"1", 5}, {"0", 6}, {"OK", 1}}},
      // Game time at half speed: twice the frames for each second.
      {1, 0.5f, {{"OK", 1}, {"1", 1}, {"0", 14}, {"OK", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    world().set_timeScale(c.timeScale);
    MakeCooldown(c.seconds, true);
    EXPECT_EQ(CoolDownRuns(), c.runs);
    EXPECT_TRUE(button->isEnabled());
    world().DestroyImmediate(button->gameObject());
  }
}

TEST_F(ButtonCDTest, WithoutShowingTheCountTheButtonStillCoolsDown) {
  auto cd = MakeCooldown(1, false);
  EXPECT_EQ(cd->label_cd, nullptr) << "no label is taken when the count is not shown";
  int clicks = 0;
  widgets::Add(button->onClick, [&] { ++clicks; });
  Click({});
  world().Step();
  EXPECT_FALSE(button->isEnabled());
  Click({});  // the disabled button hears nothing
  EXPECT_EQ(clicks, 1);
  world().RunFrames(8);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(label->text(), "OK");
}

TEST_F(ButtonCDTest, ATemplateSetLabelCountsAndAButtonlessObjectNeverCools) {
  auto object = MakeButton("Buy");
  button = object->AddComponent<widgets::Button>();
  label = world().CreateObject("Elsewhere", uiRoot)->AddComponent<widgets::Label>();
  label->set_text("Go");
  auto cd = object->AddComponent<ButtonCD>();
  cd->CD = 1;
  cd->label_cd = label;
  world().Step();
  EXPECT_EQ(cd->text, "Go");
  Click({});
  world().RunFrames(2);
  EXPECT_EQ(label->text(), "1");

  auto plain = MakeButton("Plain", {0, 100, 0});
  auto lonely = plain->AddComponent<ButtonCD>();
  lonely->CD = 1;
  world().Step();
  Click({0, 100, 0});
  world().RunFrames(2);
  EXPECT_EQ(lonely->timeCount, 0) << "no button, no cooldown";
}

}  // namespace
