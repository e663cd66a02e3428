/*
 * Runs a GUI callback once per event and stores each control call as a command in the current
 * pass. The calls share one static state, which holds the recorded passes, the live event and the
 * stacks of open windows and layout areas. Layout controls take a row from the top area; a button
 * or toolbar hit by the click marks the event used, so later controls see none. Scope guards
 * restore the stacks and flags even when a callback throws.
 */
#include "engine/gui/gui.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace engine {
namespace {

struct LayoutArea {
  Rect area;
  float cursorY = 0;
  bool scrollView = false;
};

struct WindowFrame {
  int32_t id;
  Vector2 origin;  // screen position of the window's top-left corner
};

// inFrame decides whether a new pass adds to the record or replaces it; pendingClick waits here
// until RunFrame turns it into mouse passes.
struct GuiState {
  GUISkin skin = DefaultSkin();
  Vector2 screenSize{1280, 720};
  Event current;
  std::vector<GuiPass> passes;
  bool inFrame = false;
  bool inPass = false;
  std::optional<Vector2> pendingClick;
  std::vector<WindowFrame> windows;
  std::vector<LayoutArea> layout;

  static GUISkin DefaultSkin() {
    GUISkin s;
    s.label.fontSize = 14;
    s.label.normal.textColor = Color::white();
    // Button and window copy the label style, so its size and colour must be set first.
    s.button = s.label;
    s.button.alignment = TextAnchor::MiddleCenter;
    s.window = s.label;
    s.window.alignment = TextAnchor::UpperCenter;
    s.verticalScrollbar.fixedWidth = 15;
    s.verticalScrollbarThumb.fixedWidth = 15;
    s.horizontalScrollbar.fixedHeight = 15;
    s.horizontalScrollbarThumb.fixedHeight = 15;
    return s;
  }
};

GuiState& SharedGuiState() {
  static GuiState state;
  return state;
}

// Appends a command to the running pass, tagged with the innermost open window. The reference
// holds only until the next command is added, since the vector may reallocate, so callers fill it
// in at once.
GuiCommand& Record(GuiCommandKind kind, const Rect& rect, std::string_view text) {
  auto& s = SharedGuiState();
  if (!s.inPass) throw std::logic_error("GUI controls can only be drawn during a GUI pass");
  GuiCommand& cmd = s.passes.back().commands.emplace_back();
  cmd.kind = kind;
  cmd.rect = rect;
  cmd.text = std::string(text);
  cmd.windowId = s.windows.empty() ? -1 : s.windows.back().id;
  return cmd;
}

// The pointer in the current window's coordinates, when this pass carries an unused click.
std::optional<Vector2> ClickPoint() {
  const auto& s = SharedGuiState();
  if (s.current.type != EventType::MouseUp && s.current.type != EventType::MouseDown) return std::nullopt;
  Vector2 p = s.current.mousePosition;
  // A screen click at (366, 18) in a window at (16, 8) becomes (350, 10).
  if (!s.windows.empty()) p = p - s.windows.back().origin;
  return p;
}

// Changes only the live event; the pass keeps its own copy, so the record still shows the original
// type.
void UseEvent() { SharedGuiState().current.type = EventType::Used; }

LayoutArea& CurrentArea() {
  auto& s = SharedGuiState();
  if (!s.inPass || s.layout.empty()) throw std::logic_error("GUI layout controls can only be drawn during a GUI pass");
  return s.layout.back();
}

Rect NextRow(float height) {
  LayoutArea& a = CurrentArea();
  const Rect row(a.area.x, a.area.y + a.cursorY, a.area.width, height);
  a.cursorY += height;
  return row;
}

// Counts one line more than there are newlines, so empty text still takes a row; at size 14, two
// lines give 28.
float LineHeight(std::string_view text, const GUIStyle& style) {
  const float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : SharedGuiState().skin.label.fontSize);
  const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
  return size * static_cast<float>(lines);
}

// Leaves the pass's stacks empty however the pass ends.
struct PassScope {
  explicit PassScope(const Event& event) {
    auto& s = SharedGuiState();
    s.current = event;
    s.inPass = true;
    s.windows.clear();
    s.layout.assign(1, LayoutArea{Rect(0, 0, s.screenSize.x, s.screenSize.y)});
  }
  ~PassScope() {
    auto& s = SharedGuiState();
    s.inPass = false;
    s.windows.clear();
    s.layout.clear();
    s.current = Event{};
  }
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;
};

}  // namespace

const Event& Event::current() { return SharedGuiState().current; }

GUISkin& GUI::skin() { return SharedGuiState().skin; }

const GuiPass& GUI::RunPass(const Event& event, const std::function<void()>& onGui) {
  auto& s = SharedGuiState();
  if (s.inPass) throw std::logic_error("GUI passes do not nest");
  // Within a frame the earlier passes must stay; RunFrame has already cleared the record.
  if (!s.inFrame) s.passes.clear();
  s.passes.push_back(GuiPass{event, {}});
  {
    PassScope scope(event);
    onGui();
  }
  return s.passes.back();
}

void GUI::RunFrame(const std::function<void()>& onGui) {
  auto& s = SharedGuiState();
  s.passes.clear();
  s.inFrame = true;
  // Clears the flag even if the callback throws; otherwise later single passes would pile up in
  // the record.
  struct FrameScope {
    ~FrameScope() { SharedGuiState().inFrame = false; }
  } frameScope;
  RunPass(Event{EventType::Layout, {}}, onGui);
  if (s.pendingClick) {
    const Vector2 point = *s.pendingClick;
    // Cleared before the mouse passes run, so a throwing callback cannot replay it and a click set
    // during them waits for the next frame.
    s.pendingClick.reset();
    RunPass(Event{EventType::MouseDown, point}, onGui);
    RunPass(Event{EventType::MouseUp, point}, onGui);
  }
  RunPass(Event{EventType::Repaint, {}}, onGui);
}

void GUI::SetPendingClick(Vector2 screenPoint) { SharedGuiState().pendingClick = screenPoint; }

const std::vector<GuiPass>& GUI::Passes() { return SharedGuiState().passes; }

void GUI::SetScreenSize(float width, float height) { SharedGuiState().screenSize = Vector2(width, height); }

bool GUI::Button(const Rect& rect, std::string_view text) {
  GuiCommand& cmd = Record(GuiCommandKind::Button, rect, text);
  cmd.style = SharedGuiState().skin.button;
  const auto point = ClickPoint();
  if (!point || !rect.Contains(*point)) return false;
  // The press is taken on MouseDown so that nothing underneath reacts; the click counts on MouseUp.
  const bool clicked = SharedGuiState().current.type == EventType::MouseUp;
  // The type had to be read first, because this overwrites it with Used.
  UseEvent();
  return clicked;
}

void GUI::Label(const Rect& rect, std::string_view text) { Label(rect, text, SharedGuiState().skin.label); }

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
  Record(GuiCommandKind::Label, rect, text).style = style;
}

Rect GUI::Window(int32_t id, const Rect& rect, const std::function<void(int32_t)>& func, std::string_view title) {
  auto& s = SharedGuiState();
  // Recorded before the window is pushed, so it carries the enclosing window's id. The fields are
  // set before func runs, because func's own commands may reallocate the vector and leave cmd
  // dangling.
  GuiCommand& cmd = Record(GuiCommandKind::Window, rect, title);
  cmd.id = id;
  cmd.style = s.skin.window;
  s.windows.push_back(WindowFrame{id, Vector2(rect.x, rect.y)});
  s.layout.push_back(LayoutArea{Rect(0, 0, rect.width, rect.height)});
  struct Pop {
    ~Pop() {
      auto& st = SharedGuiState();
      if (!st.windows.empty()) st.windows.pop_back();
      // Drop the window's area and any scroll view its function left open.
      while (st.layout.size() > depth) st.layout.pop_back();
    }
    size_t depth;
  } pop{s.layout.size() - 1};
  func(id);
  return rect;
}

int32_t GUILayout::Toolbar(int32_t selected, std::span<const std::string> texts, float height) {
  const Rect row = NextRow(height);
  GuiCommand& cmd = Record(GuiCommandKind::Toolbar, row, {});
  cmd.texts.assign(texts.begin(), texts.end());
  int32_t result = selected;
  const auto point = ClickPoint();
  // With no captions the click stays unused, which also avoids dividing by zero and clamping to an
  // upper bound of -1.
  if (point && !texts.empty() && row.Contains(*point)) {
    if (SharedGuiState().current.type == EventType::MouseUp) {
      const float cell = row.width / static_cast<float>(texts.size());
      // A row 500 wide with 5 captions has cells of 100, so x 350 gives floor(3.5) = 3.
      const auto index = static_cast<int32_t>(std::floor((point->x - row.x) / cell));
      result = std::clamp<int32_t>(index, 0, static_cast<int32_t>(texts.size()) - 1);
    }
    UseEvent();
  }
  cmd.selected = result;
  return result;
}

void GUILayout::Label(std::string_view text) { Label(text, SharedGuiState().skin.label); }

void GUILayout::Label(std::string_view text, const GUIStyle& style) {
  const Rect row = NextRow(LineHeight(text, style));
  Record(GuiCommandKind::Label, row, text).style = style;
}

Vector2 GUILayout::BeginScrollView(Vector2 scrollPosition) {
  // This reference must not be used after the push at the end, which may reallocate the layout
  // stack.
  LayoutArea& a = CurrentArea();
  const Rect view(a.area.x, a.area.y + a.cursorY, a.area.width, std::max(0.0f, a.area.height - a.cursorY));
  a.cursorY = a.area.height;
  GuiCommand& cmd = Record(GuiCommandKind::BeginScrollView, view, {});
  cmd.scrollPosition = scrollPosition;
  // Content rows are laid out in the view's own coordinates, unbounded downwards.
  SharedGuiState().layout.push_back(LayoutArea{Rect(0, 0, view.width, 0), 0, true});
  return scrollPosition;
}

void GUILayout::EndScrollView() {
  auto& s = SharedGuiState();
  // A window's own area is not a scroll view, so its function cannot close one opened outside it.
  if (!s.inPass || s.layout.empty() || !s.layout.back().scrollView) {
    throw std::logic_error("EndScrollView without BeginScrollView");
  }
  const LayoutArea content = s.layout.back();
  s.layout.pop_back();
  // The rectangle carries the content size: two rows of 20 give a height of 40.
  Record(GuiCommandKind::EndScrollView, Rect(0, 0, content.area.width, content.cursorY), {});
}

// Refused during a pass, whose callback still needs the stacks and the record. Otherwise skin
// edits, screen size, pending click and passes all return to their defaults.
void GUI::ResetStatics() {
  auto& s = SharedGuiState();
  if (s.inPass) throw std::logic_error("GUI::ResetStatics during a pass");
  s = GuiState{};
}

}  // namespace engine
