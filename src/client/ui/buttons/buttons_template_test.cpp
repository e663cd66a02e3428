// The button and touch components from a template in a bundle, loaded by the resource manager as the game
// loads a screen and instantiated twice: every field arrives, every reference points into its own copy, and
// each copy works on its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "client/ui/buttons/btn_animation.h"
#include "client/ui/buttons/btn_long_clicked.h"
#include "client/ui/buttons/button_cd.h"
#include "client/ui/buttons/button_extend.h"
#include "client/ui/buttons/button_play_sound.h"
#include "client/ui/buttons/button_with_mask.h"
#include "client/ui/buttons/buttons_test_env.h"
#include "client/ui/buttons/copy_label_content.h"
#include "client/ui/buttons/disable_multi_touch.h"
#include "client/ui/buttons/toggle_button_set_label_color.h"
#include "client/ui/buttons/touch_mask.h"
#include "client/ui/buttons/touch_point.h"
#include "widgets/controls/toggle.h"
#include "widgets/sprites/sprite.h"
#include "widgets/text/label.h"

namespace {

using engine::SceneObject;
using engine::Vector3;

// Builds on the shared button fixture, which supplies the UI root and the pointer helpers, and
// adds the way from a JSON template to a scene object and a typed lookup of one component inside a
// copy.
class ButtonsTemplateTest : public hx::testing::ButtonsTest {
 protected:
  // Gives null when the load doesn't finish or its result isn't a scene object; the test asserts
  // on that before it makes copies.
  std::shared_ptr<SceneObject> LoadScreen() {
    const auto file = std::filesystem::path(HX_SOURCE_DIR) / "src/client/ui/buttons/testdata/buttons_screen.json";
    // The bundle is written under LoadResources with the .ast ending, while the load below asks
    // for GUI/ButtonsScreen without either.
    WriteTemplate("LoadResources/GUI/ButtonsScreen.ast", "ButtonsScreen", nlohmann::json::parse(hx::testing::ReadText(file)));
    auto record = std::make_shared<CoroutineParam>();
    if (!PumpUntilDone({Load("GUI/ButtonsScreen", record)})) return nullptr;
    return std::dynamic_pointer_cast<SceneObject>(record->param);
  }
  // The path is relative to the copy, with a slash between levels, as in Buy/Count. A path that
  // names no child gives null.
  template <typename T>
  static std::shared_ptr<T> Part(const std::shared_ptr<SceneObject>& copy, const std::string& path) {
    auto object = copy->FindChild(path);
    return object ? object->GetComponent<T>() : nullptr;
  }
};

// Runs in two stages: the loop looks at both copies straight after Instantiate, before a frame has
// run, and the rest steps the world and sends pointer input to one copy at a time.
TEST_F(ButtonsTemplateTest, EachCopyKeepsTheFieldsAndItsOwnReferences) {
  auto screen = LoadScreen();
  ASSERT_TRUE(screen);
  auto left = world().Instantiate(*screen, uiRoot);
  auto right = world().Instantiate(*screen, uiRoot);
  // Moves the second copy down by 250 so that the same button of the two copies isn't under the
  // pointer at once. A part at y 200 in the screen is then at 200 for left and at 200 - 250 = -50
  // for right.
  right->transform()->set_localPosition({0, -250, 0});

  for (const auto& copy : {left, right}) {
    // As the copy made them, before they start.
    auto animated = Part<BtnAnimation>(copy, "Play");
    ASSERT_TRUE(animated);
    // The expected pointer is looked up inside the same copy, so a reference left on the template
    // or on the other copy fails here.
    EXPECT_EQ(animated->_btnAnimation, Part<engine::Animation>(copy, "Play"));
    EXPECT_EQ(animated->_btnBoxCollisionOldSize, Vector3(1, 2, 0));
    auto hold = Part<BtnLongClicked>(copy, "Hold");
    EXPECT_FLOAT_EQ(hold->time, 0.75f);
    EXPECT_TRUE(hold->isLoop);
    auto cd = Part<ButtonCD>(copy, "Buy");
    EXPECT_FLOAT_EQ(cd->CD, 2);
    EXPECT_EQ(cd->label_cd, Part<widgets::Label>(copy, "Buy/Count"));
    auto extend = Part<ButtonExtend>(copy, "Tab");
    EXPECT_EQ(extend->pressedTarget, copy->FindChild("Tab/Face")->transform());
    EXPECT_EQ(extend->PressedOffsetPosition, Vector3(0, -4, 0));
    EXPECT_EQ(extend->pressed, engine::Color(0.25f, 0.5f, 0.75f, 1));
    auto sound = Part<ButtonPlaySound>(copy, "Sound");
    EXPECT_EQ(sound->audioRes, "Sound/coin");
    EXPECT_EQ(sound->buttonType, ButtonPlaySound::ButtonType::Custom);
    EXPECT_EQ(sound->playType, ButtonPlaySound::PlayType::OnClick);
    EXPECT_EQ(Part<ButtonWithMask>(copy, "Masked")->Masktype, ButtonWithMask::Type::Mask);
    auto code = Part<CopyLabelContent>(copy, "Code");
    EXPECT_EQ(code->copyCompleteMsg, 500);
    EXPECT_EQ(code->m_label, Part<widgets::Label>(copy, "Code"));
    auto look = Part<ToggleButtonSetLabelColor>(copy, "Toggle/Text");
    EXPECT_EQ(look->targetLabel, Part<widgets::Label>(copy, "Toggle/Text"));
    EXPECT_EQ(look->targetToggle, Part<widgets::Toggle>(copy, "Toggle")) << "its parent's, taken at creation";
    EXPECT_EQ(look->disableGradientColorTop, engine::Color(0, 1, 0, 1));
    // Instantiate has already enabled the component at this point, so the label carries the on
    // look without a step.
    EXPECT_EQ(look->targetLabel->fontSize(), 40) << "the on look at enable";
    EXPECT_EQ(look->targetLabel->effectStyle(), widgets::Label::Effect::Outline8);
    EXPECT_EQ(Part<TouchMask>(copy, "Mask")->go_node, copy->FindChild("Mask/Blocker"));
    // The blocker starts out hidden; the last check of the test expects it shown once frames have
    // run.
    EXPECT_FALSE(copy->FindChild("Mask/Blocker")->activeSelf());
    EXPECT_EQ(Part<TouchPoint>(copy, "Touch")->screenOffset, engine::Vector2(3, 4));
    EXPECT_TRUE(Part<DisableMultiTouch>(copy, "Guard"));
  }
  EXPECT_FALSE(world().input().multiTouchEnabled());

  // Each copy's buttons act on that copy.
  world().Step();
  // Hits Buy in the left copy. Release steps one frame and two more follow, 3 x 0.125 = 0.375 s,
  // so the countdown from 2 still shows 2 while the right label keeps its own text.
  Click({0, 200, 0});
  world().RunFrames(2);
  EXPECT_EQ(Part<widgets::Label>(left, "Buy/Count")->text(), "2");
  EXPECT_EQ(Part<widgets::Label>(right, "Buy/Count")->text(), "Buy");
  // This is Tab in the right copy. The pressed offset of 0, -4 takes its face from 5, 6 to 5, 2,
  // and the left face has to stay at 5, 6.
  Press({150, -50, 0});
  EXPECT_EQ(right->FindChild("Tab/Face")->transform()->localPosition(), Vector3(5, 2, 0));
  EXPECT_EQ(left->FindChild("Tab/Face")->transform()->localPosition(), Vector3(5, 6, 0));
  Release();
  world().RunFrames(5);
  EXPECT_TRUE(left->FindChild("Mask/Blocker")->activeSelf());
}

}  // namespace
