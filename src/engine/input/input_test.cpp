/*
 * Plays input events into an Input by hand and checks what game code would read back in the same
 * frame and in the next. BeginFrame marks the frame border: it drops what lasts one frame (key
 * edges, typed text, scroll, samples, finished touches) and leaves lasting state such as held
 * keys, axes and the composition string. The tests therefore call the setters first, read the
 * getters, and then call BeginFrame to see what survives. Each test builds its own Input, so
 * nothing carries over between tests.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

// Three readings of one key bundled so that a single EXPECT_EQ compares them all. The brace lists
// below rely on the field order: {true, true, false} is held and newly pressed.
struct KeyState {
  bool held, down, up;
  friend bool operator==(const KeyState&, const KeyState&) = default;
};

KeyState StateOf(const Input& input, KeyCode key) {
  return {input.GetKey(key), input.GetKeyDown(key), input.GetKeyUp(key)};
}

TEST(InputTest, DownAndUpHoldOnlyForTheFrameTheyHappenedIn) {
  // Each step: the change made in a frame (nullopt: none) and what the key reads in that frame.
  struct Step {
    std::optional<bool> set;
    KeyState expected;
  };
  const Step steps[] = {
      {true, {true, true, false}},             // pressed
      {std::nullopt, {true, false, false}},    // next frame: held, the down is gone
      {true, {true, false, false}},            // pressing a held key is no new press
      {false, {false, false, true}},           // released
      {std::nullopt, {false, false, false}},   // next frame: nothing
      {false, {false, false, false}},          // releasing a free key is no release
  };
  // One Input lives through all the steps, so each row builds on those before it. Row 2 presses a
  // key that row 0 left held, which is why it expects no down edge.
  Input input;
  for (size_t i = 0; i < std::size(steps); ++i) {
    input.BeginFrame();
    // A nullopt step still had its BeginFrame, so it shows what the passing of a frame does by
    // itself.
    if (steps[i].set) input.SetKey(KeyCode::Space, *steps[i].set);
    EXPECT_EQ(StateOf(input, KeyCode::Space), steps[i].expected) << "step " << i;
    // Space is the only key used so far, so anyKey must match its held flag. In the release step
    // that is false although the up edge is set.
    EXPECT_EQ(input.anyKey(), steps[i].expected.held) << "step " << i;
  }

  // Pressed and released within one frame: both edges are seen, the key is not held.
  input.BeginFrame();
  input.SetKey(KeyCode::A, true);
  input.SetKey(KeyCode::A, false);
  EXPECT_EQ(StateOf(input, KeyCode::A), (KeyState{false, true, true}));
  // B was not touched, so the edges of A must not show on another key.
  EXPECT_EQ(StateOf(input, KeyCode::B), (KeyState{false, false, false}));
}

TEST(InputTest, MouseButtonsAreTheMouseKeys) {
  Input input;
  // No BeginFrame has run yet; changes made to a new Input count as its first frame.
  input.SetMouseButton(1, true);
  EXPECT_TRUE(input.GetMouseButton(1));
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_TRUE(input.GetKey(KeyCode::Mouse1));
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.anyKey());
  input.BeginFrame();
  // The press went in by button number and the release goes in by key code, so this passes only if
  // both names reach the same state.
  input.SetKey(KeyCode::Mouse1, false);
  EXPECT_TRUE(input.GetMouseButtonUp(1));
  EXPECT_FALSE(input.anyKey());

  // The valid numbers run from 0 to kMouseButtons - 1, so these are the nearest bad values on
  // either side.
  for (int32_t bad : {-1, Input::kMouseButtons}) {
    EXPECT_THROW(input.GetMouseButton(bad), std::out_of_range) << bad;
    EXPECT_THROW(input.SetMouseButton(bad, true), std::out_of_range) << bad;
  }
  // Setting is strict and reading is lenient: SetKey throws for None and for a code out of range,
  // while GetKey answers false for such a code.
  EXPECT_THROW(input.SetKey(KeyCode::None, true), std::out_of_range);
  EXPECT_THROW(input.SetKey(static_cast<KeyCode>(100000), true), std::out_of_range);
  EXPECT_FALSE(input.GetKey(static_cast<KeyCode>(-5)));
}

// Lists the phases in index order, so one comparison checks the number of touches, their order and
// their phases.
std::vector<TouchPhase> Phases(const Input& input) {
  std::vector<TouchPhase> phases;
  for (int32_t i = 0; i < input.touchCount(); ++i) phases.push_back(input.GetTouch(i).phase);
  return phases;
}

TEST(InputTest, TouchesMoveThroughTheirPhasesFrameByFrame) {
  using P = TouchPhase;
  Input input;
  input.BeginTouch(7, {10, 20});
  EXPECT_EQ(Phases(input), (std::vector<P>{P::Began}));
  input.BeginFrame();
  EXPECT_EQ(Phases(input), (std::vector<P>{P::Stationary}));
  // Finger 7 was already down and reads Moved, while finger 8 is new and reads Began. Touches are
  // indexed in the order they began, whatever their finger ids.
  input.MoveTouch(7, {15, 25});
  input.BeginTouch(8, {100, 100});
  EXPECT_EQ(Phases(input), (std::vector<P>{P::Moved, P::Began}));
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(input.GetTouch(0).position, (Vector2{15, 25}));
  input.BeginFrame();
  // A finished touch stays readable for the rest of its frame and is dropped by the next
  // BeginFrame, after which index 0 is out of range.
  input.EndTouch(7);
  input.CancelTouch(8);
  EXPECT_EQ(Phases(input), (std::vector<P>{P::Ended, P::Canceled}));
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_THROW(input.GetTouch(0), std::out_of_range);
}

TEST(InputTest, ATapWithinOneFrameStillShowsItsBeginning) {
  using P = TouchPhase;
  Input input;
  input.BeginTouch(1, {5, 5});
  input.MoveTouch(1, {6, 6});
  // The end is held back by a frame so that a reader polling once per frame doesn't miss the Began
  // phase. The position isn't held back: it already reads {6, 6}.
  input.EndTouch(1);
  EXPECT_EQ(Phases(input), (std::vector<P>{P::Began}));
  EXPECT_EQ(input.GetTouch(0).position, (Vector2{6, 6}));
  EXPECT_THROW(input.MoveTouch(1, {7, 7}), std::logic_error);  // already lifted
  input.BeginFrame();
  EXPECT_EQ(Phases(input), (std::vector<P>{P::Ended}));
  input.BeginTouch(1, {9, 9});  // the same finger may come down again
  // Finger 1 is listed twice here, once for the finished tap and once for the new touch. The next
  // BeginFrame removes the first and turns the second Stationary.
  EXPECT_EQ(Phases(input), (std::vector<P>{P::Ended, P::Began}));
  input.BeginFrame();
  EXPECT_EQ(Phases(input), (std::vector<P>{P::Stationary}));
}

TEST(InputTest, TouchMisuseAndSingleTouchMode) {
  Input input;
  EXPECT_THROW(input.MoveTouch(3, {}), std::logic_error);
  EXPECT_THROW(input.EndTouch(3), std::logic_error);
  input.BeginTouch(3, {});
  EXPECT_THROW(input.BeginTouch(3, {}), std::logic_error);
  input.BeginTouch(4, {1, 1});
  EXPECT_EQ(input.touchCount(), 2);
  // Switching multi-touch off limits what is reported to the first touch: the count falls from 2
  // to 1 although finger 4 was not lifted.
  input.set_multiTouchEnabled(false);
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  EXPECT_THROW(input.GetTouch(1), std::out_of_range);
}

TEST(InputTest, AxesReadWhatWasSetAndZeroOtherwise) {
  Input input;
  // The last value set wins and values don't add up: -0.5 followed by 0.75 reads 0.75, not 0.25.
  input.SetAxis("Horizontal", -0.5f);
  input.SetAxis("Horizontal", 0.75f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.75f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  input.BeginFrame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.75f);  // axes are state, not per-frame events
}

TEST(InputTest, RawAxesButtonsAndKeyNames) {
  Input input;
  input.SetAxis("Horizontal", 0.4f);
  input.SetAxisRaw("Horizontal", 1.0f);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  // The reset must clear both the plain and the raw value, which were set separately above.
  input.ResetInputAxes();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);

  input.SetButton("Fire1", true);
  // Named buttons count towards anyKeyDown too, though no key was set here.
  EXPECT_TRUE(input.GetButton("Fire1") && input.GetButtonDown("Fire1") && input.anyKeyDown());
  input.BeginFrame();
  EXPECT_TRUE(input.GetButton("Fire1"));
  EXPECT_FALSE(input.GetButtonDown("Fire1") || input.anyKeyDown());
  input.SetButton("Fire1", false);
  EXPECT_TRUE(input.GetButtonUp("Fire1"));

  EXPECT_EQ(Input::KeyFromName("a"), KeyCode::A);
  EXPECT_EQ(Input::KeyFromName("7"), KeyCode::Alpha7);
  EXPECT_EQ(Input::KeyFromName("mouse 1"), KeyCode::Mouse1);
  // An unknown name throws instead of giving KeyCode::None.
  EXPECT_THROW(Input::KeyFromName("hyper"), std::invalid_argument);
}

TEST(InputTest, TypedTextScrollAndSamplesLastOneFrame) {
  Input input;
  input.TypeText("ab");
  input.Scroll({0, 1});
  input.AddAccelerationEvent({{0, -1, 0}, 0.016f});
  input.set_compositionString("ni");
  EXPECT_EQ(input.inputString(), "ab");
  EXPECT_EQ(input.accelerationEvents().size(), 1u);
  input.BeginFrame();
  EXPECT_EQ(input.inputString(), "");
  EXPECT_EQ(input.mouseScrollDelta().y, 0.0f);
  EXPECT_TRUE(input.accelerationEvents().empty());
  EXPECT_EQ(input.compositionString(), "ni");  // the composition is state
}

}  // namespace
}  // namespace engine
