/*
 * Drives the GUI through whole frames and single passes, then checks what was recorded and which
 * control took the click. The callbacks keep their state in captured locals that carry over from
 * pass to pass, so the expectations see the combined effect of a frame. The cases cover
 * overlapping buttons, a window with its own coordinates, and recovery after exceptions.
 */
#include "engine/gui/gui.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// Resets the shared state on both sides, so skin edits, records and pending clicks cannot pass
// from one test to another.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { GUI::ResetStatics(); }
  void TearDown() override { GUI::ResetStatics(); }
};

TEST_F(GuiTest, ButtonReportsAClickOnlyInsideAndOnlyOnce) {
  int pressedA = 0;
  int pressedB = 0;
  auto onGui = [&] {
    if (GUI::Button(Rect(100, 0, 100, 40), "A")) ++pressedA;
    if (GUI::Button(Rect(100, 0, 100, 40), "B")) ++pressedB;  // underneath A: A takes the click
  };
  GUI::RunFrame(onGui);
  EXPECT_EQ(pressedA, 0);
  ASSERT_EQ(GUI::Passes().size(), 2u);  // Layout, Repaint

  GUI::SetPendingClick(Vector2(150, 20));
  GUI::RunFrame(onGui);
  // The callback ran four times, but Button returns true only in the MouseUp pass.
  EXPECT_EQ(pressedA, 1);
  EXPECT_EQ(pressedB, 0);
  const auto& passes = GUI::Passes();
  ASSERT_EQ(passes.size(), 4u);
  EXPECT_EQ(passes[0].event.type, EventType::Layout);
  // Button A used the event, yet the copy stored with the pass keeps its type.
  EXPECT_EQ(passes[2].event.type, EventType::MouseUp);
  EXPECT_EQ(passes[3].event.type, EventType::Repaint);
  ASSERT_EQ(passes[3].commands.size(), 2u);
  EXPECT_EQ(passes[3].commands[0].kind, GuiCommandKind::Button);
  EXPECT_EQ(passes[3].commands[0].text, "A");

  GUI::SetPendingClick(Vector2(99, 20));  // just outside
  GUI::RunFrame(onGui);
  // The miss adds nothing, and the first click was dropped once delivered.
  EXPECT_EQ(pressedA, 1);
}

TEST_F(GuiTest, WindowRecordsItsContentInItsOwnFrame) {
  const std::vector<std::string> tabs{"Error", "Assert", "Warning", "Log", "Exception"};
  int selected = 0;
  // Far past the 40 units of content, so any clamping would show.
  Vector2 scroll(0, 100000);
  GUIStyle style;
  style.fontSize = 20;
  auto onGui = [&] {
    GUI::Window(
        5173, Rect(16, 8, 500, 300),
        [&](int32_t id) {
          EXPECT_EQ(id, 5173);
          selected = GUILayout::Toolbar(selected, tabs, 30);
          scroll = GUILayout::BeginScrollView(scroll);
          GUILayout::Label("first", style);
          GUILayout::Label("second", style);
          GUILayout::EndScrollView();
        },
        "");
  };
  // The Log tab spans x 300..400 of the window, which sits at (16, 8) on the screen.
  GUI::SetPendingClick(Vector2(16 + 350, 8 + 10));
  GUI::RunFrame(onGui);
  // The click is at (350, 10) inside the window; tabs are 100 wide, so floor(3.5) selects 3.
  EXPECT_EQ(selected, 3);

  const auto& repaint = GUI::Passes().back();
  ASSERT_EQ(repaint.commands.size(), 6u);
  const GuiCommand& window = repaint.commands[0];
  EXPECT_EQ(window.kind, GuiCommandKind::Window);
  EXPECT_EQ(window.id, 5173);
  EXPECT_EQ(window.rect, Rect(16, 8, 500, 300));
  EXPECT_EQ(window.windowId, -1);
  const GuiCommand& toolbar = repaint.commands[1];
  EXPECT_EQ(toolbar.kind, GuiCommandKind::Toolbar);
  EXPECT_EQ(toolbar.texts, tabs);
  EXPECT_EQ(toolbar.selected, 3);
  EXPECT_EQ(toolbar.rect, Rect(0, 0, 500, 30));
  EXPECT_EQ(toolbar.windowId, 5173);
  EXPECT_EQ(repaint.commands[2].kind, GuiCommandKind::BeginScrollView);
  EXPECT_EQ(repaint.commands[2].scrollPosition, Vector2(0, 100000));
  // The toolbar used 30 of the window's 300, leaving 270.
  EXPECT_EQ(repaint.commands[2].rect, Rect(0, 30, 500, 270));
  EXPECT_EQ(repaint.commands[3].text, "first");
  EXPECT_EQ(repaint.commands[3].style.fontSize, 20);
  // Rows restart at 0 inside the view, so the second one starts at 20.
  EXPECT_EQ(repaint.commands[4].rect, Rect(0, 20, 500, 20));
  EXPECT_EQ(repaint.commands[5].kind, GuiCommandKind::EndScrollView);
}

TEST_F(GuiTest, MisuseThrowsAndLeavesTheNextPassClean) {
  EXPECT_THROW(GUI::Button(Rect(0, 0, 1, 1), "x"), std::logic_error);  // outside a pass
  // The exception leaves RunPass with the pass closed; otherwise the next call would throw as
  // nested.
  EXPECT_THROW(GUI::RunPass(Event{EventType::Repaint, {}}, [] { GUILayout::EndScrollView(); }), std::logic_error);
  // A window function that throws does not leave its frame behind.
  EXPECT_THROW(GUI::RunPass(Event{EventType::Repaint, {}},
                            [] {
                              GUI::Window(1, Rect(0, 0, 10, 10), [](int32_t) { throw std::runtime_error("x"); }, "");
                            }),
               std::runtime_error);
  const auto& pass = GUI::RunPass(Event{EventType::Repaint, {}}, [] { GUI::Label(Rect(1, 2, 3, 4), "top"); });
  // Outside a frame each pass replaces the record, so nothing from the failed passes remains.
  ASSERT_EQ(pass.commands.size(), 1u);
  EXPECT_EQ(pass.commands[0].windowId, -1);
  EXPECT_EQ(Event::current().type, EventType::Ignore);
  GUI::skin().verticalScrollbar.fixedWidth = 25;
  GUI::ResetStatics();
  EXPECT_EQ(GUI::skin().verticalScrollbar.fixedWidth, 15);
}

}  // namespace
}  // namespace engine
