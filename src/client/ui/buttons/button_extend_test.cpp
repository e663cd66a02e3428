/*
 * Checks the moved and tinted second object through simulated presses and through direct state
 * changes. The fixture fills in the button's fields while the object is inactive, so the first
 * state set on enabling already finds a target, resting at (5, 6, 0). From there a press should
 * bring it to (5, 2, 0).
 */
#include "client/ui/buttons/button_extend.h"

#include <gtest/gtest.h>

#include "client/ui/buttons/buttons_test_env.h"
#include "widgets/sprites/sprite.h"

namespace {

using engine::Vector3;

class ButtonExtendTest : public hx::testing::ButtonsTest {
 protected:
  void SetUp() override {
    ButtonsTest::SetUp();
    auto object = MakeButton("Tab");
    object->SetActive(false);  // set up as a template sets it, then created
    face = world().CreateObject("Face", object);
    face->transform()->set_localPosition(kRest);
    faceSprite = face->AddComponent<widgets::Sprite>();
    button = object->AddComponent<ButtonExtend>();
    button->pressedTarget = face->transform();
    button->PressedOffsetPosition = kOffset;
    button->duration = 0.25f;
    object->SetActive(true);
    world().Step();
  }
  Vector3 FacePosition() const { return face->transform()->localPosition(); }

  static constexpr Vector3 kRest{5, 6, 0};
  static constexpr Vector3 kOffset{0, -4, 0};
  std::shared_ptr<engine::SceneObject> face;
  std::shared_ptr<widgets::Sprite> faceSprite;
  std::shared_ptr<ButtonExtend> button;
};

TEST_F(ButtonExtendTest, PressingMovesTheTargetAndReleasingPutsItBackExactly) {
  EXPECT_EQ(button->SelfPosition, kRest) << "the first state change before start did not move the target";
  EXPECT_EQ(button->sprite, faceSprite);
  // Repeated to expose drift: y goes from 6 to 2 and back to 6 in every round, which fails if the
  // rest position is taken again while pressed.
  for (int i = 0; i < 3; ++i) {
    Press({});
    EXPECT_EQ(FacePosition(), kRest + kOffset);
    Release();
    EXPECT_EQ(FacePosition(), kRest);
  }
}

TEST_F(ButtonExtendTest, PressedThenDisabledIsOffsetTwiceUntilTheNextNormalState) {
  Press({});
  button->set_isEnabled(false);
  // y goes 6, 2, -2, since disabling adds the offset to the pressed position.
  EXPECT_EQ(FacePosition(), kRest + kOffset + kOffset);
  Release();
  EXPECT_EQ(FacePosition(), kRest + kOffset + kOffset) << "a disabled button hears no release";
  button->set_isEnabled(true);
  // The normal state assigns the rest position, so both offsets vanish in one change.
  EXPECT_EQ(FacePosition(), kRest);
}

TEST_F(ButtonExtendTest, TheTargetsSpriteTakesTheStateColourOverTheTweenOrAtOnce) {
  button->pressed = {0.25f, 0.5f, 0.75f, 1};
  button->disabledColor = {0.5f, 0.5f, 0.5f, 1};
  Press({});
  EXPECT_NE(faceSprite->color(), button->pressed) << "tweened, not set";
  // The 0.25 s tween lasts two frames of 1/8 s, so three frames carry it past its end.
  world().RunFrames(3);
  EXPECT_EQ(faceSprite->color(), button->pressed);
  // No frame runs between this call and the check, so the colour must be set within the call.
  button->SetState(widgets::ButtonColor::State::Disabled, true);
  EXPECT_EQ(faceSprite->color(), button->disabledColor);
  button->SetState(widgets::ButtonColor::State::Normal, true);
  EXPECT_EQ(faceSprite->color(), button->defaultColor());
}

TEST_F(ButtonExtendTest, WithoutATargetItIsAPlainButton) {
  auto object = MakeButton("Plain", {0, 100, 0});
  // Without a target there is no rest position, no move and no sprite to tint, which leaves the
  // base button's behaviour.
  auto plain = object->AddComponent<ButtonExtend>();
  int clicks = 0;
  widgets::Add(plain->onClick, [&] { ++clicks; });
  world().Step();
  Click({0, 100, 0});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
