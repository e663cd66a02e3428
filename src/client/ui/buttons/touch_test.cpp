// The touch components: the node hidden after each activation, the marker under the pointer, and
// multi-touch switched off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/platform/channel/channel_bridge.h"
#include "client/ui/buttons/buttons_test_env.h"
#include "client/ui/buttons/disable_multi_touch.h"
#include "client/ui/buttons/touch_mask.h"
#include "client/ui/buttons/touch_point.h"
#include "engine/particles/particle_system.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class TouchMaskTest : public hx::testing::ButtonsTest {
 protected:
  // The holder is inactive while the mask is added, so OnEnable waits until `go_node` is set.
  // Activating the holder last starts the timed hide with the node in place.
  std::shared_ptr<TouchMask> MakeMask() {
    auto holder = world().CreateObject("Popup", uiRoot);
    holder->SetActive(false);
    node = world().CreateObject("Blocker", uiRoot);
    auto mask = holder->AddComponent<TouchMask>();
    mask->go_node = node;
    holder->SetActive(true);
    return mask;
  }
  std::shared_ptr<engine::SceneObject> node;
};

TEST_F(TouchMaskTest, TheNodeIsHiddenForHalfASecondAfterEachActivation) {
  auto mask = MakeMask();
  // No frame has run yet: the task hides the node at once, before its first wait.
  EXPECT_FALSE(node->activeSelf());
  world().RunFrames(3);
  EXPECT_FALSE(node->activeSelf());
  world().RunFrames(2);
  EXPECT_TRUE(node->activeSelf()) << "shown 0.5 s after the activation";

  // Off and on again within the half second: hidden again, shown 0.5 s after the last activation.
  auto holder = mask->gameObject();
  holder->SetActive(false);
  holder->SetActive(true);
  world().RunFrames(2);
  holder->SetActive(false);
  world().RunFrames(1);
  holder->SetActive(true);
  world().RunFrames(3);
  // Six frames have passed since the earlier activation, whose wait would have ended after five.
  // The node is still hidden, so that wait stopped with the deactivation and only the newer one
  // counts.
  EXPECT_FALSE(node->activeSelf());
  world().RunFrames(2);
  EXPECT_TRUE(node->activeSelf());

  // Deactivated for good while hidden: the node stays hidden.
  holder->SetActive(false);
  holder->SetActive(true);
  holder->SetActive(false);
  // Eight frames outlast the wait, so a task that survived the deactivation would have shown the
  // node by now.
  world().RunFrames(8);
  EXPECT_FALSE(node->activeSelf());
}

TEST_F(TouchMaskTest, OnAChannelWithDetailedLoadingTheNodeStaysHidden) {
  // Read before the mask is made, because OnEnable asks for this setting as soon as the holder is
  // activated.
  ChannelBridge::Instance().ReadConfiguration(R"({"loadDetail": true})");
  auto mask = MakeMask();
  // OnEnable skips the timed hide on this channel, and Start, which hides the node for good, runs
  // only in the first step.
  EXPECT_TRUE(node->activeSelf()) << "not hidden for a while";
  world().Step();
  EXPECT_FALSE(node->activeSelf()) << "hidden at start";
  world().RunFrames(8);
  // Start does not run a second time, so this checks that OnEnable leaves the hidden node alone
  // when the mask is enabled again.
  mask->gameObject()->SetActive(false);
  mask->gameObject()->SetActive(true);
  world().RunFrames(8);
  EXPECT_FALSE(node->activeSelf());
}

class TouchPointTest : public hx::testing::ButtonsTest {
 protected:
  // The marker begins inactive although it has particles, so the tests also cover its activation
  // before looping is switched on. The trail is active throughout, and the step at the end lets
  // the component start and read the UI root.
  void SetUp() override {
    ButtonsTest::SetUp();
    auto object = world().CreateObject("TouchEffect", uiRoot);
    marker = world().CreateObject("Marker", object);
    markerParticles = marker->AddComponent<engine::ParticleSystem>();
    marker->SetActive(false);
    trail = world().CreateObject("Trail", object)->AddComponent<engine::ParticleSystem>();
    point = object->AddComponent<TouchPoint>();
    world().Step();
  }
  // The marker's place in the UI (one unit is one pixel, the origin the screen's centre).
  Vector3 MarkerInUi() const { return uiRoot->transform()->InverseTransformPoint(marker->transform()->position()); }

  std::shared_ptr<engine::SceneObject> marker;
  std::shared_ptr<engine::ParticleSystem> markerParticles;
  std::shared_ptr<engine::ParticleSystem> trail;
  std::shared_ptr<TouchPoint> point;
};

TEST_F(TouchPointTest, TheMarkerFollowsOneMovingFingerOrTheHeldMouseAndLoopsWhileTouching) {
  // On this 1280 × 720 screen the design constants alone would give about (0.5, 1.58), so a factor
  // of 1 shows that the root's size has replaced them.
  EXPECT_EQ(point->factor, Vector2(1, 1)) << "the root's design over the screen";
  EXPECT_EQ(point->offset, Vector2(640, 360));
  auto& input = world().input();
  struct Case {
    const char* label;
    std::vector<Vector2> fingers;  // each begins, then moves to where it is
    bool mouseHeld;
    bool follows;
    Vector2 screen;  // where the marker goes
  };
  // The mouse rests at (200, 300) in every row, so the expected place tells which input led. In
  // the last row the moving finger wins over the held button; with two fingers only the button can
  // lead.
  const std::vector<Case> cases = {
      {"one finger moving", {{740, 460}}, false, true, {740, 460}},
      {"nothing down", {}, false, false, {}},
      {"the mouse held", {}, true, true, {200, 300}},
      {"two fingers and no mouse", {{100, 100}, {900, 500}}, false, false, {}},
      {"two fingers and the mouse", {{100, 100}, {900, 500}}, true, true, {200, 300}},
      {"one finger moving and the mouse", {{1000, 600}}, true, true, {1000, 600}},
  };
  input.set_mousePosition({200, 300, 0});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The touch begins in one step and moves in the next, because in the frame where it begins its
    // phase is not yet Moved.
    for (size_t i = 0; i < c.fingers.size(); ++i) input.BeginTouch(static_cast<int32_t>(i), {0, 0});
    input.SetMouseButton(0, c.mouseHeld);
    world().Step();
    for (size_t i = 0; i < c.fingers.size(); ++i) input.MoveTouch(static_cast<int32_t>(i), c.fingers[i]);
    world().Step();
    EXPECT_EQ(point->isLoop, c.follows);
    EXPECT_EQ(markerParticles->loop, c.follows);
    EXPECT_EQ(trail->loop, c.follows);
    if (c.follows) {
      EXPECT_TRUE(marker->activeSelf());
      // Taking away the centre turns pixels into UI units: (740, 460) becomes (100, 100).
      EXPECT_TRUE(engine::ApproximatelyEqual(MarkerInUi(), {c.screen.x - 640, c.screen.y - 360, 0}, 1e-2f))
          << MarkerInUi().x << ", " << MarkerInUi().y;
      EXPECT_TRUE(trail->isPlaying());
    }
    for (size_t i = 0; i < c.fingers.size(); ++i) input.EndTouch(static_cast<int32_t>(i));
    input.SetMouseButton(0, false);
    // A step with everything released turns looping off, so the next row has to switch it on by
    // itself.
    world().Step();
    EXPECT_FALSE(point->isLoop) << "off once nothing touches";
  }
}

TEST_F(TouchPointTest, AFingerThatRestsDoesNotLeadTheMarker) {
  auto& input = world().input();
  input.BeginTouch(0, {300, 300});
  world().Step();
  input.MoveTouch(0, {320, 300});
  world().Step();
  EXPECT_TRUE(point->isLoop);
  // No move is sent before this step, so the phase is no longer Moved, and with no button held the
  // late update takes its last branch.
  world().Step();  // the finger now rests
  EXPECT_FALSE(point->isLoop);
  EXPECT_FALSE(markerParticles->loop);
}

class DisableMultiTouchTest : public hx::testing::ButtonsTest {};

TEST_F(DisableMultiTouchTest, OnlyTheFirstFingerIsReportedWhileItIsEnabled) {
  auto& input = world().input();
  input.BeginTouch(0, {100, 100});
  input.BeginTouch(1, {200, 100});
  // Both fingers are already down, so the limit has to apply to running touches, and at once: no
  // step comes between the changes and the counts.
  auto guard = world().CreateObject("Guard", uiRoot)->AddComponent<DisableMultiTouch>();
  EXPECT_EQ(input.touchCount(), 1);
  guard->set_enabled(false);
  EXPECT_EQ(input.touchCount(), 2);
  guard->set_enabled(true);
  EXPECT_EQ(input.touchCount(), 1);
  // Destroyed while enabled, so the setting has to be restored by the removal itself.
  world().DestroyImmediate(guard->gameObject());
  EXPECT_TRUE(input.multiTouchEnabled());
}

}  // namespace
