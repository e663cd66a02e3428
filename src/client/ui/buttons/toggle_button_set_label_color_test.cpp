/*
 * Checks the label after the switch is enabled, toggled and disabled, and the way back from the
 * label to a stored look. MakeSwitch builds a toggle with a label child and keeps both in the
 * fixture, so a test can act on the toggle and read the label. The checks after set_value run no
 * frame in between, because the change has to reach the label within that call.
 */
#include "client/ui/buttons/toggle_button_set_label_color.h"

#include <gtest/gtest.h>

#include "client/ui/buttons/buttons_test_env.h"
#include "widgets/controls/toggle.h"
#include "widgets/text/label.h"

namespace {

using engine::Color;
using engine::Vector3;
using Effect = widgets::Label::Effect;

class ToggleLabelLookTest : public hx::testing::ButtonsTest {
 protected:
  // A toggle with a child that carries the look switch and its label.
  std::shared_ptr<ToggleButtonSetLabelColor> MakeSwitch(bool changePosition, bool changeSize) {
    auto object = MakeButton("Tab");
    toggle = object->AddComponent<widgets::Toggle>();
    auto child = world().CreateObject("Text", object);
    // While the child is inactive, Awake and OnEnable wait, so the label and the look values are
    // set before they run. On an active child OnEnable would come first and find no label to write
    // to.
    child->SetActive(false);  // set up as a template sets it, then created
    label = child->AddComponent<widgets::Label>();
    label->transform()->set_localPosition(kStart);
    auto look = child->AddComponent<ToggleButtonSetLabelColor>();
    look->targetLabel = label;
    look->changeLabelPosition = changePosition;
    look->changeLabelSize = changeSize;
    // The heights 2 and -2 and the sizes 32 and 24 differ, so a check can tell which look was
    // applied.
    look->enableLabelPosition = {0, 2, 0};
    look->disableLabelPosition = {0, -2, 0};
    look->enableLabelSize = 32;
    look->disableLabelSize = 24;
    child->SetActive(true);
    return look;
  }
  // Differs from both look positions, so an unwanted move of the label shows.
  static constexpr Vector3 kStart{9, 9, 0};
  std::shared_ptr<widgets::Toggle> toggle;
  std::shared_ptr<widgets::Label> label;
};

TEST_F(ToggleLabelLookTest, TheToggleSwitchesTheLabelBetweenItsOnAndOffLooks) {
  auto look = MakeSwitch(true, true);
  EXPECT_EQ(look->targetToggle, toggle) << "the parent's toggle, taken at creation";
  // On when enabled.
  EXPECT_EQ(label->effectStyle(), Effect::Outline);
  EXPECT_EQ(label->effectColor(), engine::Color32(242, 107, 16).ToColor());
  EXPECT_FALSE(label->applyGradient());
  EXPECT_EQ(label->fontSize(), 32);
  EXPECT_EQ(label->transform()->localPosition(), Vector3(0, 2, 0));

  // Turned on first so that the set_value(false) after it is a real change and reaches the switch.
  toggle->set_value(true);
  toggle->set_value(false);  // off: the off look
  EXPECT_EQ(label->effectStyle(), Effect::Shadow);
  EXPECT_EQ(label->effectColor(), engine::Color32(255, 255, 0).ToColor());
  EXPECT_TRUE(label->applyGradient());
  EXPECT_EQ(label->gradientTop(), engine::Color32(255, 42, 0).ToColor());
  EXPECT_EQ(label->gradientBottom(), engine::Color32(197, 0, 0).ToColor());
  EXPECT_EQ(label->fontSize(), 24);
  EXPECT_EQ(label->transform()->localPosition(), Vector3(0, -2, 0));

  // MakeButton put the toggle at the origin, which is where this click lands.
  Click({});  // the toggle's own click turns it on
  EXPECT_TRUE(toggle->value());
  EXPECT_EQ(label->effectStyle(), Effect::Outline);
  // The toggle is still on here, so the off look comes from OnDisable and not from a change of
  // value.
  look->set_enabled(false);
  EXPECT_EQ(label->effectStyle(), Effect::Shadow) << "disabled: off";
}

TEST_F(ToggleLabelLookTest, SizeWithoutPositionLeavesTheLabelWhereItIs) {
  MakeSwitch(false, true);
  EXPECT_EQ(label->fontSize(), 32);
  // Going on and off runs Apply with both looks. The size follows to 24, while the position is
  // skipped each time because its flag is false.
  toggle->set_value(true);
  toggle->set_value(false);
  EXPECT_EQ(label->fontSize(), 24);
  EXPECT_EQ(label->transform()->localPosition(), kStart);
}

TEST_F(ToggleLabelLookTest, TheLabelsCurrentLookBecomesALookButNotItsSize) {
  auto look = MakeSwitch(false, false);
  // Chosen to differ from the on look that enabling has just applied, so that values taken from
  // the label can be told from the defaults.
  label->set_color({0.1f, 0.2f, 0.3f, 1});
  label->set_effectStyle(Effect::Outline8);
  label->set_fontSize(50);
  look->SetCurrentColorAsDisableColor();
  EXPECT_EQ(look->disableColor, Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(look->disableEffect, Effect::Outline8);
  // The position is taken although changeLabelPosition is false, while the stored size stays 24
  // and doesn't become the label's 50.
  EXPECT_EQ(look->disableLabelPosition, kStart);
  EXPECT_EQ(look->disableLabelSize, 24);
  look->SetCurrentColorAsEnabelColor();
  EXPECT_EQ(look->enableEffect, Effect::Outline8);
  // Enabling had put the on look's false on the label, and that same value is read back.
  EXPECT_EQ(look->enableApplyGradient, false);

  // A label gone: nothing to apply and nothing to take.
  world().DestroyImmediate(label);
  // The toggle still calls the switch, but Apply returns at the dead label. Keep does the same
  // below, so the stored effect stays Outline8.
  toggle->set_value(true);
  look->SetCurrentColorAsEnabelColor();
  EXPECT_EQ(look->enableEffect, Effect::Outline8);
}

}  // namespace
