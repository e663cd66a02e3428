/*
 * Drives the controls in a simulated world: a test builds objects, sets properties or mouse input,
 * steps frames and compares values, colours, logs and positions. Mouse input and tweens need
 * frames to run before their results are checked, while setters such as set_value are checked at
 * once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.h"
#include "widgets/controls/button.h"
#include "widgets/controls/slider.h"
#include "widgets/controls/toggle.h"
#include "widgets/scroll/scroll_view.h"
#include "widgets/scroll/spring_panel.h"
#include "widgets/testing/ui_fixture.h"
#include "widgets/tweens/value_tweens.h"

namespace widgets {
namespace {

class ControlsTest : public testing::UiFixture {
 protected:
  // A click takes two frames, one that sees the button down and one that sees it up, so press and
  // release arrive as separate events.
  void Click(engine::Vector2 p) {
    world->input().set_mousePosition({p.x, p.y, 0});
    world->input().SetMouseButton(0, true);
    world->Step();
    world->input().SetMouseButton(0, false);
    world->Step();
  }
};

TEST_F(ControlsTest, SlidersClampAndReportEveryChange) {
  auto background = Button("bar", 0, {0, 0, 0}, 200, 20);
  auto foreground = Make<Sprite>("fill", 1, {}, background->gameObject());
  foreground->SetDimensions(200, 20);
  auto slider = background->gameObject()->AddComponent<Slider>();
  slider->backgroundWidget = background;
  slider->foregroundWidget = foreground;
  std::vector<float> seen;
  // The callback reads the value through current(), which also checks that the pointer is set
  // while the change list runs.
  Add(slider->onChange, [&] { seen.push_back(ProgressBar::current()->value()); });
  slider->set_value(0.25f);
  slider->set_value(0.25f);  // no change, no report
  slider->set_value(7);
  slider->set_value(-1);
  // 7 is clamped to 1 and -1 to 0, and the repeated 0.25 is dropped, which leaves three reports
  // from four calls.
  EXPECT_EQ(seen, (std::vector<float>{0.25f, 1, 0}));
  EXPECT_EQ(foreground->drawRegion()[2], 0);

  world->Step();
  // The bar is 200 wide and centred on 0, so x = 50 gives (50 + 100) / 200 = 0.75.
  Click(ScreenOf(50, 0));  // three quarters along the bar
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_FLOAT_EQ(foreground->drawRegion()[2], 0.75f);
  slider->numberOfSteps = 5;
  // Five steps allow 0, 0.25, 0.5, 0.75 and 1: 0.3 * 4 = 1.2 rounds to 1, and 1 / 4 = 0.25.
  slider->set_value(0.3f);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
}

TEST_F(ControlsTest, ButtonStatesColoursAndTheColliderSwitch) {
  auto sprite = Button("b", 0, {0, 0, 0}, 100, 50);
  // Coloured before the button is added, since the button captures this once as the normal colour
  // that the last check expects.
  sprite->set_color({1, 1, 1, 1});
  // The namespace is spelled out because plain Button names the fixture's helper here.
  auto button = sprite->gameObject()->AddComponent<widgets::Button>();
  button->pressed = {1, 0, 0, 1};
  button->disabledColor = {0.5f, 0.5f, 0.5f, 1};
  int clicks = 0;
  Add(button->onClick, [&] { ++clicks; });
  world->Step();

  world->input().set_mousePosition({640, 360, 0});
  world->input().SetMouseButton(0, true);
  world->Step();
  EXPECT_EQ(button->state(), ButtonColor::State::Pressed);
  world->RunFrames(30);  // the colour tween (0.2 s) has run out
  EXPECT_EQ(sprite->color(), (engine::Color{1, 0, 0, 1}));
  world->input().SetMouseButton(0, false);
  world->Step();
  EXPECT_EQ(clicks, 1);
  // The mouse still rests on the button after the release, so the state falls back to Hover and
  // not to Normal.
  EXPECT_EQ(button->state(), ButtonColor::State::Hover);

  // Disabled through its collider: greyed at once when instant, deaf to clicks.
  button->set_isEnabled(false);
  EXPECT_FALSE(sprite->gameObject()->GetComponent<engine::BoxCollider>()->enabled());
  // set_isEnabled has already entered Disabled with a gradual tween; asking for the same state
  // with instant set finishes that tween now.
  button->SetState(ButtonColor::State::Disabled, true);
  EXPECT_EQ(sprite->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  Click({640, 360});
  EXPECT_EQ(clicks, 1);
  button->set_isEnabled(true);
  button->SetState(ButtonColor::State::Normal, true);
  EXPECT_EQ(sprite->color(), (engine::Color{1, 1, 1, 1}));
}

TEST_F(ControlsTest, TogglesOfAGroupAreExclusive) {
  std::vector<std::shared_ptr<Toggle>> toggles;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    auto object = world->CreateObject("t" + std::to_string(i), rootObject);
    auto t = object->AddComponent<Toggle>();
    t->group = 7;
    // i is captured by value because the callbacks run after the loop has ended.
    Add(t->onChange, [&log, i] { log.push_back(std::to_string(i) + (Toggle::current()->value() ? "+" : "-")); });
    toggles.push_back(t);
  }
  toggles[0]->set_value(true);
  toggles[2]->set_value(true);
  toggles[2]->set_value(false);  // the last one on stays on
  // Turning on toggle 2 switches toggle 0 off first, hence 0- before 2+. The refused switch-off of
  // toggle 2 adds no entry.
  EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
  EXPECT_EQ(Toggle::GetActiveToggle(7), toggles[2].get());
  toggles[1]->validator = [](bool) { return false; };
  toggles[1]->set_value(true);
  EXPECT_FALSE(toggles[1]->value());
}

TEST_F(ControlsTest, SpringPanelsScrollTheContentAndFinishOnTheTarget) {
  panel->set_clipping(Clipping::SoftClip);
  auto spring = SpringPanel::Begin(rootObject, {0, 100, 0}, 13);
  int finished = 0;
  spring->onFinished = [&] {
    EXPECT_EQ(SpringPanel::current(), spring.get());
    ++finished;
  };
  world->Step();
  // One frame covers about a fifth of the way, as 1 - 0.987^17 is roughly 0.20, so y is near 20.
  const float y = rootObject->transform()->localPosition().y;
  // 1/60 s is 17 ms: 1 - (1 - 0.013)^17 of the way.
  EXPECT_NEAR(y, 100 * SpringLerp(13, 1.0f / 60), 0.1f);
  EXPECT_NEAR(SpringLerp(13, 1.0f / 60), 1 - std::pow(1 - 0.013f, 17), 1e-5);
  EXPECT_FLOAT_EQ(panel->clipOffset().y, -y);  // the window stays; the content moves
  world->RunFrames(300);
  // An exact comparison: the spring has to land on its target, not merely come close, before it
  // reports once and disables itself.
  EXPECT_EQ(rootObject->transform()->localPosition(), engine::Vector3(0, 100, 0));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(spring->enabled());
}

TEST_F(ControlsTest, ScrollViewsSpringBackInsideTheirWindow) {
  auto listObject = world->CreateObject("list", rootObject);
  auto listPanel = listObject->AddComponent<Panel>();
  listPanel->set_clipping(Clipping::SoftClip);
  listPanel->set_baseClipRegion({0, 0, 200, 100});
  auto scroll = listObject->AddComponent<ScrollView>();
  scroll->movement = ScrollView::Movement::Vertical;
  for (int i = 0; i < 4; ++i) {
    // The centres lie at 25, -25, -75 and -125, so the cells reach from 50 down to -150: 200 units
    // of content behind a window that shows 50 to -50.
    auto cell = Make<Sprite>("cell", 0, {0, 25.0f - 50.0f * static_cast<float>(i), 0}, listObject);
    cell->SetDimensions(200, 50);
  }
  world->Step();
  // Pulled down past the first cell, it comes back up to show the first cell at the top.
  scroll->MoveRelative({0, -60, 0});
  EXPECT_TRUE(scroll->RestrictWithinBounds(true));
  EXPECT_NEAR(listObject->transform()->localPosition().y, 0, 1e-3);
  // The content is 200 high and the window 100, so the end lies 100 units up; the clip offset
  // takes the opposite sign to keep the window in place.
  scroll->SetDragAmount(0, 1);  // the end: the last cell at the bottom
  EXPECT_NEAR(listObject->transform()->localPosition().y, 100, 1e-3);
  EXPECT_NEAR(listPanel->clipOffset().y, -100, 1e-3);
  EXPECT_FALSE(scroll->RestrictWithinBounds(true));
}

}  // namespace
}  // namespace widgets
