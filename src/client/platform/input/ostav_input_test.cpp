/*
 * Puts touches, mouse, keys and axes into the engine's simulated input from C++, then reads them
 * back as Lua expressions, so the results are what a script gets. Comparisons are on text, since
 * Eval returns the value as a string. Calls that are expected to raise go through ErrorOf instead.
 */
#include "client/platform/input/ostav_input.h"

#include <gtest/gtest.h>

#include "client/scripting/binder/lua_binder.h"
#include "client/testing/bound_scripts_test.h"
#include "client/testing/client_test_env.h"
#include "engine/input/input.h"
#include "luabind/lua_state.h"
#include "luabind/lua_state_test_util.h"

namespace {

// The scripts read the simulated input of the current frame through OstavInput.
class OstavInputTest : public hx::testing::BoundScriptsTest {
 protected:
  engine::Input& input() { return world().input(); }
};

TEST_F(OstavInputTest, TouchesAndTheMouseAsTheFrameHasThem) {
  input().BeginTouch(3, {100, 200});
  input().BeginTouch(5, {300, 50});
  input().set_mousePosition({12, 34, 0});
  input().SetMouseButton(0, true);
  EXPECT_EQ(Eval("OstavInput.touchCount"), "2");
  // The index is the touch's place in the list, not its finger id: index 1 is finger 5, begun
  // second at x 300.
  EXPECT_EQ(Eval("OstavInput.GetTouch(1).fingerId .. ',' .. OstavInput.GetTouch(1).position.x"), "5,300");
  EXPECT_EQ(Eval("#OstavInput.touches .. ',' .. OstavInput.touches[1].phase"), "2,0");
  EXPECT_EQ(Eval("OstavInput.mousePosition.x + OstavInput.mousePosition.y"), "46");
  EXPECT_EQ(Eval("OstavInput.GetMouseButtonDown(0) and OstavInput.anyKeyDown"), "true");

  // The step ends the frame in which the button and touches went down; without it
  // GetMouseButtonDown(0) would still be true below.
  world().Step();
  input().MoveTouch(3, {110, 200});
  input().EndTouch(5);
  // Two phases joined as text: 1 for finger 3, which moved, and 3 for finger 5, which ended. An
  // ended touch is still listed in that frame, so index 2 is the first that raises.
  EXPECT_EQ(Eval("OstavInput.GetTouch(0).phase .. OstavInput.GetTouch(1).phase"), "13");
  EXPECT_EQ(Eval("tostring(OstavInput.GetMouseButtonDown(0)) .. tostring(OstavInput.GetMouseButton(0))"), "falsetrue");
  EXPECT_NE(luabind::testing::ErrorOf(state_, "OstavInput.GetTouch(2)"), "");

  // Writing the switch changes the engine's setting for the whole app.
  state_.DoString("OstavInput.multiTouchEnabled = false");
  EXPECT_FALSE(input().multiTouchEnabled());
  EXPECT_EQ(Eval("OstavInput.touchCount"), "1");
}

TEST_F(OstavInputTest, KeysAxesAndTheFixedResults) {
  input().SetKey(engine::KeyCode::A, true);
  input().SetAxis("Horizontal", 0.5f);
  input().TypeText("hi");
  // The key can be named or given by number: 'a' and 97 reach the same key.
  EXPECT_EQ(Eval("OstavInput.GetKey('a') and OstavInput.GetKeyDown(97) and not OstavInput.GetKeyUp('a')"), "true");
  EXPECT_EQ(Eval("OstavInput.GetAxis('Horizontal') .. OstavInput.inputString"), "0.5hi");
  state_.DoString("OstavInput.ResetInputAxes()");
  EXPECT_EQ(Eval("OstavInput.GetAxis('Horizontal')"), "0");
  EXPECT_EQ(Eval("OstavInput.location == nil and OstavInput.IsJoystickPreconfigured('pad') == false"), "true");
  EXPECT_EQ(luabind::testing::ErrorOf(state_, "OstavInput.GetKey('hyper')"), "Input Key named: hyper is unknown");
  state_.DoString("OstavInput.backButtonLeavesApp = true");
  EXPECT_TRUE(input().backButtonLeavesApp());
}

}  // namespace
