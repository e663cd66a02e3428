#pragma once
// A virtualised list along one axis inside a clipping panel. However many items it has, only a ring of
// cells exists: the cells that fit the window plus `UpdateNextNum` on each side, children of the content
// node "Parent_node". Scrolling moves that node; whenever the first visible item changes, the cell that
// left the range on one side is moved to the other and handed to the fill call-back for its new item, so
// item i is always shown by the cell in slot(i) = i mod R (R when the remainder is 0).
//
// Motion: a drag moves the content one to one in screen pixels (no bound while dragging), a release after
// a short drag glides on, the wheel pushes it, the scroll bars place it, and content beyond its first or
// last item springs back (UISpringSimpleScrollView on "Parent_node"). Items have one size (`Cell_Size`)
// or each its own (`all_cell_size_list`, with `IsSizeEquel` false). Main thread.
//
// Axis terms used below: the offset D of the content is Parent_node.y - S.y (vertical) or S.x -
// Parent_node.x (horizontal), S its rest position; W the window's length, c the cell's; F the first
// visible item (`Cur_Index`), N = UpdateNextNum, P the cells that fit the window, M the item count.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace widgets {
class Panel;
class Slider;
}  // namespace widgets

class UISimpleScrollView final : public engine::WenkBehaviour {
 public:
  enum class Movement : int32_t { Horizontal = 0, Vertical = 1 };
  enum class ShowCondition : int32_t { Always = 0, OnlyIfNeeded = 1 };
  // The refill modes; UpdateAllContentInfo takes them as 3, 1 and 2 (see there).
  enum class GOTOPOSITION : int32_t { GOTO_START_POS = 0, GOTO_CUR_POS = 1, GOTO_LAST_POS = 2 };
  // Fills the cell `_cell` for the 1-based item `_index`.
  using UpdateIndexInfo = std::function<void(int32_t _index, std::shared_ptr<engine::Transform> _cell)>;

  static constexpr const char* kContentNode = "Parent_node";
  // Length in seconds of the glide after a flick and of a wheel motion.
  static constexpr float Max_tween_time = 0.5f;
  // Spring strengths of a release or glide and of the wheel.
  static constexpr float kReleaseSpring = 13;
  static constexpr float kWheelSpring = 5;
  // The most cells a ring may have: more cannot fit any screen, and a script value asking for more would
  // otherwise make cells until memory runs out.
  static constexpr int64_t kMaxRingCells = 4096;

  const char* TypeName() const override { return "UISimpleScrollView"; }

  // --- Set in the template or by the scripts.
  UpdateIndexInfo UpdateInfo_byIndex;
  Movement movement = Movement::Horizontal;
  std::shared_ptr<widgets::Slider> horizontalScrollBar;
  std::shared_ptr<widgets::Slider> verticalScrollBar;
  ShowCondition showScrollBars = ShowCondition::OnlyIfNeeded;
  // Wheel impulse per wheel unit; 0 switches the wheel off.
  float scrollWheelFactor = 2;
  engine::Vector2 Cell_Size;
  int32_t UpdateNextNum = 0;
  // The cell template: the first child of "Parent_node", so it serves as the cell of slot 1.
  std::shared_ptr<engine::SceneObject> GameObject_Cell;
  bool IsSizeEquel = true;
  // Per-item sizes, item i at i - 1 (used when IsSizeEquel is false).
  std::vector<engine::Vector2> all_cell_size_list;
  // Inertia factor of the glide, and the longest drag (seconds) that a glide follows.
  float Speed = 0.05f;
  float MaxDragTime = 0.5f;

  // --- Operations of the scripts.
  // Sets the list up for `max_cell` items: the ring is made (missing cells copied from the template) and
  // items 1..min(M, R) are filled. A non-zero `_cellParentPos` first moves "Parent_node" to that y and lays
  // the existing cells out again. Fails without "Parent_node", a panel or a positive cell length.
  void InitScrollViewDateInfo(int32_t max_cell, UpdateIndexInfo func, float _cellParentPos = 0);
  // New item count and refill: `indx` 2 goes to the end, 3 to the start, anything else keeps the place
  // (a non-zero `_curIndex` first moves the content to that many cells).
  void UpdateAllContentInfo(int32_t max_index, int32_t indx, int32_t _curIndex = 0);
  // Begins or ends a drag.
  void Press(bool pressed);
  // Adds a wheel impulse; impulses in one direction add up.
  void Scroll(float delta);
  // Places the content by the bars' values.
  void OnScrollBar();
  // The cell of slot(index); null when the ring has no such slot.
  std::shared_ptr<engine::Transform> GetCurGameobject_byIndex(int32_t index) const;
  // Appends a per-item size; a list holding more than `num` entries loses its first one first.
  void AddCell(engine::Vector2 vec, int32_t num);
  void set_All_Cell_Size_List(std::vector<engine::Vector2> sizes) { all_cell_size_list = std::move(sizes); }

  int32_t Cur_Index() const { return _cur_index; }
  int32_t Max_Index() const { return Max_index; }
  // Also refreshes the bars' visibility.
  void set_Max_Index(int32_t value);

  // --- Sizes along the axis (per-item: an item past M or past the list has size 0).
  float GetCellSize_byIndex(int32_t i) const;
  // The length of items 1..i.
  float GetSomeCellSize_byIndex(int32_t i) const;
  // The length of the content.
  float GetAllCellSize() const;
  // The item at an offset along the axis.
  int32_t GetCellIndex_byPostion(float pos) const;

  // --- State (read by tests and tools).
  size_t ringSize() const { return _cell_gameobject.size(); }
  int32_t cellsInWindow() const { return _panel_contain_cell_nums; }
  engine::Vector3 restPosition() const { return _cell_parent_startpos; }
  engine::Vector2 windowSize() const { return WindowSize; }
  bool isDragging() const { return _isDrag; }
  bool isGliding() const { return tweened; }
  bool isWheelMoving() const { return bScroll; }
  bool isStarted() const { return isStart; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool vertical() const { return movement == Movement::Vertical; }
  float AxisOf(engine::Vector3 v) const { return vertical() ? v.y : v.x; }
  float AxisOf(engine::Vector2 v) const { return vertical() ? v.y : v.x; }
  float CellLength() const { return AxisOf(Cell_Size); }
  float WindowLength() const { return AxisOf(WindowSize); }
  engine::Vector3 ParentPosition() const;
  void MoveParent(engine::Vector3 position);
  // D at the content's current position.
  float Offset() const;
  // Where "Parent_node" rests with the last item at the window's end.
  engine::Vector3 EndPosition() const;
  // The bound to spring to when the content is beyond its last item: the start when it is shorter than the
  // window, else the end.
  engine::Vector3 LastBound() const;
  // slot(index), 0 when the ring has no slot for it (an empty ring, a negative index).
  int32_t SlotOf(int64_t index) const;
  std::shared_ptr<engine::Transform> CellOf(int64_t index) const;
  void PlaceAfter(engine::Transform& cell, const engine::Transform& previous, float previousSize) const;
  void PlaceBefore(engine::Transform& cell, const engine::Transform& next, float size) const;
  static void Show(engine::Transform& cell, bool shown);
  void Fill(int32_t index, engine::Transform& cell);

  // The motion step's two movers: the glide's (bounded while `tweened`, strength 13) and the wheel's
  // (bounded while `bScroll`, strength 5). A drag moves through the first with no bound.
  void SetParentNodePos(float offset);
  void SetParentNodePosByScroll(float offset);
  void MoveContent(float offset, bool& bounded, float springStrength);
  void UpdateCurIndex(int32_t cur, bool forward);
  void SetParentNodePos_ByScrollBar(float target);

  void GotoSatrtPos();
  void GotoLastPos();
  void GotoCurPos();
  void LayOutFrom(float offset);

  void CheckScrollbars();
  void UpdateScrollbarsValue(float axisCoordinate);
  void SpringTo(engine::Vector3 position, float strength);
  void StopSpring();
  engine::Vector3 PointerPosition() const;

  int32_t Max_index = 0;
  int32_t _panel_contain_cell_nums = 0;
  std::shared_ptr<widgets::Panel> _scroll_panel;
  engine::Vector2 WindowSize;
  std::shared_ptr<engine::Transform> _cell_parent;
  engine::Vector3 _cell_parent_startpos;
  bool _isDrag = false;
  engine::Vector3 _mouse_startposition;
  engine::Vector3 _startPosition;
  int32_t _cur_index = 0;
  bool isStart = false;
  float dragoffset = 0;
  bool tweened = false;
  float tweentime = 0;
  float dragtime = 0;
  // The ring: slot k (1..R) at k - 1.
  std::vector<std::shared_ptr<engine::Transform>> _cell_gameobject;
  float mScroll = 0;
  float mScrolltime = 0;
  bool bScroll = false;
};
