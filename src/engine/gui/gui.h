#pragma once
// The immediate-mode GUI as a record: what OnGUI draws is written down per pass, never drawn.
// A pass is run with an event; a MouseUp pass delivers a click to the first control under the pointer,
// which then marks the event used. Main thread only.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/gui/gui_types.h"

namespace engine {

class GUI {
 public:
  static GUISkin& skin();

  // Runs one pass of `onGui` with `event` and keeps its record. Outside RunFrame only the latest pass is kept.
  static const GuiPass& RunPass(const Event& event, const std::function<void()>& onGui);
  // One frame: Layout, then for a pending click a MouseDown and a MouseUp pass at its point, then Repaint.
  // The record holds exactly these passes afterwards.
  static void RunFrame(const std::function<void()>& onGui);
  static void SetPendingClick(Vector2 screenPoint);
  static const std::vector<GuiPass>& Passes();

  // The area top-level layout controls fill (the frame driver keeps it equal to the screen).
  static void SetScreenSize(float width, float height);

  static bool Button(const Rect& rect, std::string_view text);
  static void Label(const Rect& rect, std::string_view text);
  static void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
  // Calls `func(id)` at once with the window as its coordinate frame and layout area; returns `rect`.
  static Rect Window(int32_t id, const Rect& rect, const std::function<void(int32_t)>& func, std::string_view title);

  static void ResetStatics();
};

// Controls placed by a plain top-to-bottom layout in the current window (or the screen).
class GUILayout {
 public:
  // A row of `texts.size()` equal buttons; a click in the row selects the button under it.
  static int32_t Toolbar(int32_t selected, std::span<const std::string> texts, float height = 20.0f);
  static void Label(std::string_view text);
  static void Label(std::string_view text, const GUIStyle& style);
  // The view takes the rest of the area; the position comes back unchanged (no scroll input is simulated).
  static Vector2 BeginScrollView(Vector2 scrollPosition);
  // Throws std::logic_error without a matching BeginScrollView.
  static void EndScrollView();
};

}  // namespace engine
