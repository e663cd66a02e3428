#pragma once
// Value types of the immediate-mode GUI record: the pass event, text styles, the skin and what one
// control call leaves in the record.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The engine's numbering. Layout and Repaint run every frame; the others carry input.
enum class EventType : int32_t {
  MouseDown = 0,
  MouseUp = 1,
  MouseMove = 2,
  MouseDrag = 3,
  KeyDown = 4,
  KeyUp = 5,
  ScrollWheel = 6,
  Repaint = 7,
  Layout = 8,
  Ignore = 11,
  Used = 12,
};

// The event of the pass being run. Outside a pass it is an Ignore event.
struct Event {
  EventType type = EventType::Ignore;
  Vector2 mousePosition;  // screen pixels, origin top-left

  static const Event& current();
};

enum class TextAnchor : int32_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct GUIStyleState {
  Color textColor = Color::black();
};

struct GUIStyle {
  TextAnchor alignment = TextAnchor::UpperLeft;
  int32_t fontSize = 0;  // 0: the skin's default size
  GUIStyleState normal;
  float fixedWidth = 0;   // 0: not fixed
  float fixedHeight = 0;  // 0: not fixed
};

struct GUISkin {
  GUIStyle label;
  GUIStyle button;
  GUIStyle window;
  GUIStyle verticalScrollbar;
  GUIStyle verticalScrollbarThumb;
  GUIStyle horizontalScrollbar;
  GUIStyle horizontalScrollbarThumb;
};

enum class GuiCommandKind { Button, Label, Window, Toolbar, BeginScrollView, EndScrollView };

// One recorded control. Rectangles are in the coordinates of the enclosing window (screen pixels at
// the top level); layout controls get the row the simple layout gave them.
struct GuiCommand {
  GuiCommandKind kind = GuiCommandKind::Label;
  Rect rect;
  std::string text;                // button, label, window title
  int32_t id = 0;                  // window identifier (Window only)
  int32_t windowId = -1;           // the window whose function drew it; -1 at the top level
  int32_t selected = -1;           // toolbar: the selection it returned
  std::vector<std::string> texts;  // toolbar captions
  Vector2 scrollPosition;          // BeginScrollView
  GUIStyle style;
};

struct GuiPass {
  Event event;
  std::vector<GuiCommand> commands;
};

}  // namespace engine
