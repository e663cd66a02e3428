/*
 * Drives the hold timer with a simulated mouse and records when the long-press handler runs,
 * counted from the frame that hears the press. A table covers single and repeating holds at
 * several time scales, and a second test covers a button that was never armed. The times can be
 * compared with plain equality because multiples of 1/8 are exact in binary.
 */
#include "client/ui/buttons/btn_long_clicked.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/ui/buttons/buttons_test_env.h"

namespace {

class BtnLongClickedTest : public hx::testing::ButtonsTest {};

TEST_F(BtnLongClickedTest, AHoldFiresAfterItsTimeOnceOrAtThePressAndThenEveryIntervalOnRealTime) {
  struct Case {
    const char* label;
    bool isLoop;
    float holdSeconds;
    float timeScale;
    // Seconds after the press at which the long-press handler ran.
    std::vector<double> fired;
  };
  // Frames of 1/8 s: a handler is due in the first frame later than press + 0.5 s, 0.625 s after it.
  const std::vector<Case> cases = {
      {"plain, released early", false, 0.375f, 1, {}},
      {"plain, held long", false, 2, 1, {0.625}},
      {"repeat, held long", true, 2, 1, {0, 0.625, 1.25, 1.875}},
      {"plain, game paused", false, 2, 0, {0.625}},
      {"repeat, game slowed", true, 1, 0.25f, {0, 0.625}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    world().set_timeScale(c.timeScale);
    auto button = MakeButton("Hold");
    auto hold = button->AddComponent<BtnLongClicked>();
    std::vector<double> fired;
    int released = 0;
    std::shared_ptr<engine::SceneObject> seen;
    double pressedAt = 0;
    hold->InitBtnClickEvent(
        0.5f,
        [&](std::shared_ptr<engine::SceneObject> go) {
          seen = go;
          fired.push_back(world().realtimeSinceStartup() - pressedAt);
        },
        c.isLoop, [&](std::shared_ptr<engine::SceneObject>) { ++released; });
    PointAt({});
    world().Step();
    world().input().SetMouseButton(0, true);
    pressedAt = world().realtimeSinceStartup() + kFrame;  // the press is heard in the next frame
    // The extra frame is the one that hears the press: 0.375 s gives 3 + 1 frames, the last of
    // them 0.375 s after the press.
    world().RunFrames(static_cast<int32_t>(c.holdSeconds / kFrame) + 1);
    Release();
    // One second more, longer than the hold time, would expose a timer still running after the
    // release.
    world().RunFrames(8);
    EXPECT_EQ(fired, c.fired);
    EXPECT_EQ(released, 1);
    if (!c.fired.empty()) {
      EXPECT_EQ(seen, button);
    }
    EXPECT_FALSE(hold->isBtnClicked);
    world().DestroyImmediate(button);
  }
}

TEST_F(BtnLongClickedTest, AnUnarmedButtonTimesItsHoldWithoutCallingAnything) {
  auto button = MakeButton("Hold");
  auto hold = button->AddComponent<BtnLongClicked>();
  // Repeat mode also calls the handler at the press itself, so the empty handlers are met at the
  // press, in the updates and at the release.
  hold->isLoop = true;
  Press({});
  EXPECT_TRUE(hold->isBtnClicked);
  EXPECT_EQ(hold->mTransform, button->transform());
  world().RunFrames(10);
  Release();
  EXPECT_FALSE(hold->isBtnClicked);
}

}  // namespace
