/*
 * Shows a long list of items with a small ring of cells that are moved and refilled as the content
 * scrolls. InitScrollViewDateInfo builds the ring, and UpdateAllContentInfo lays it out again for
 * a new item count. Press and Scroll start a motion, which Update turns into content positions,
 * each followed by at most one ring step; a scroll bar can move the content too. Item i lives in
 * slot i modulo the ring size, and _cur_index, the first item in the window, decides which items
 * the ring holds. Offsets count from the content's rest position and grow towards the last item on
 * either axis.
 */
#include "client/ui/scrolllist/ui_simple_scroll_view.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "client/core/scheduler/component_utilities.h"
#include "client/ui/scene/scene_helper_func.h"
#include "client/ui/scrolllist/ui_spring_simple_scroll_view.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "widgets/controls/slider.h"
#include "widgets/core/event_delegate.h"
#include "widgets/core/panel.h"

namespace {

using engine::Vector3;

// The sign with 0 counted as positive.
float SignOf(float value) { return value >= 0 ? 1.0f : -1.0f; }

// Item numbers are computed in 64 bits and clamped here, so a sum beyond the 32-bit range stops at
// the limit instead of wrapping round to a wrong item.
int32_t ToIndex(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

// --- Engine hooks.

void UISimpleScrollView::Awake() {
  // The content node may still be missing at this point. The motion methods then do nothing, and
  // InitScrollViewDateInfo looks the node up again.
  if (const auto node = gameObject()->FindChild(kContentNode)) {
    _cell_parent = node->transform();
    _cell_parent_startpos = _cell_parent->localPosition();
  }
}

void UISimpleScrollView::Start() {
  // The bars' listeners hold the list weakly, so a bar that outlives the list neither keeps it
  // alive nor calls into it.
  const std::weak_ptr<UISimpleScrollView> self = SharedAs<UISimpleScrollView>();
  for (const auto& bar : {horizontalScrollBar, verticalScrollBar}) {
    if (!engine::Alive(bar)) continue;
    widgets::Add(bar->onChange, [self] {
      if (const auto list = self.lock(); engine::Alive(list)) list->OnScrollBar();
    });
  }
}

// The motion step: a drag, else the glide, else the wheel. Glide and wheel slow down linearly over
// Max_tween_time and are stepped per frame, so their length depends on the frame rate.
void UISimpleScrollView::Update() {
  if (!engine::Alive(_cell_parent)) return;
  const float dt = world()->time().unscaledDeltaTime;
  if (_isDrag) {
    dragtime += dt;
    // Measured from the press and not from the last frame, so rounding does not add up and a
    // skipped frame loses no distance. One unit of pointer movement moves the content by one unit.
    const float offset = AxisOf(PointerPosition()) - AxisOf(_mouse_startposition);
    // Kept for the glide after the release, whose speed is thus proportional to the length of the
    // whole drag.
    dragoffset = offset;
    SetParentNodePos(offset);
  } else if (tweened) {
    tweentime += dt;
    if (tweentime >= Max_tween_time) {
      tweened = false;
      return;
    }
    // Rebasing on the current position makes the offset below a step for this frame alone. The
    // factor falls from 1 to 0 at 0.5 s, and at 0.25 s the step is half of Speed * dragoffset. A
    // Max_tween_time above 0.5 would make the content run backwards.
    _startPosition = ParentPosition();
    SetParentNodePos(Speed * dragoffset * (1 - 2 * tweentime));
  } else if (bScroll) {
    // The wheel's clock stands still during a drag or a glide, so a wheel motion begun earlier
    // goes on afterwards with the time it had left.
    mScrolltime += dt;
    if (mScrolltime >= Max_tween_time) {
      bScroll = false;
      return;
    }
    _startPosition = ParentPosition();
    SetParentNodePosByScroll(mScroll * (1 - 2 * mScrolltime) * 30);
  }
}

// --- Set-up and refill.

void UISimpleScrollView::InitScrollViewDateInfo(int32_t max_cell, UpdateIndexInfo func, float _cellParentPos) {
  const auto node = gameObject()->FindChild(kContentNode);
  if (!node) throw std::runtime_error("UISimpleScrollView: the list's object has no child \"Parent_node\"");
  const auto panel = gameObject()->GetComponent<widgets::Panel>();
  if (!panel) throw std::runtime_error("UISimpleScrollView: the list's object has no panel");
  const float cell = CellLength();
  // The negated comparison also turns away NaN. The checks up to the template test come before the
  // first change, so a set-up that throws leaves the previous ring as it was.
  if (!(cell > 0) || !std::isfinite(cell)) {
    throw std::runtime_error("UISimpleScrollView: Cell_Size along the scroll axis must be a positive number");
  }
  const engine::Vector2 window = panel->GetViewSize();
  // A window that is a whole number of cells long still shows part of one more when scrolled in
  // between, hence the + 1: 500 / 100 gives 6.
  const double fit = std::trunc(AxisOf(window) / cell) + 1;
  // The ring holds items F - R to F + P + R, both ends included, which is P + 2R + 1 cells. With P
  // = 6 and R = UpdateNextNum = 1 that is 9.
  const double wanted = fit + 2.0 * UpdateNextNum + 1;
  if (!(wanted <= static_cast<double>(kMaxRingCells))) {
    throw std::runtime_error("UISimpleScrollView: the window and UpdateNextNum ask for more than " +
                             std::to_string(kMaxRingCells) + " cells");
  }
  const auto children = node->children();  // copied: cells are added below
  // Children beyond the wanted number are kept and simply make the ring longer. A template is
  // needed only when children are missing.
  const int64_t ring = std::max<int64_t>(static_cast<int64_t>(children.size()), static_cast<int64_t>(wanted));
  if (ring > static_cast<int64_t>(children.size()) && !engine::Alive(GameObject_Cell)) {
    throw std::runtime_error("UISimpleScrollView: no cell template (GameObject_Cell) to make the missing cells from");
  }

  _cell_parent = node->transform();
  // Zero means that the content and the existing children stay where they are; another value moves
  // the content and lines the children up again.
  const bool relay = _cellParentPos != 0;
  if (relay) {
    const Vector3 at = _cell_parent->localPosition();
    _cell_parent->set_localPosition({at.x, _cellParentPos, 0});
  }
  // Offset zero is redefined here as the place where the content now stands; later offsets, end
  // positions and bar values count from it.
  _cell_parent_startpos = _cell_parent->localPosition();
  _scroll_panel = panel;
  WindowSize = window;
  set_Max_Index(max_cell);
  _panel_contain_cell_nums = engine::SaturatingToInt32(fit);
  _cur_index = 1;
  UpdateInfo_byIndex = std::move(func);
  _cell_gameobject.clear();
  if (engine::Alive(GameObject_Cell)) GameObject_Cell->transform()->set_localPosition(Vector3::zero());

  for (const auto& child : children) {
    const auto& cellTransform = child->transform();
    if (relay && !_cell_gameobject.empty()) {
      // The ring's size before the push is the number of the preceding item, so the third cell is
      // placed by the size of item 2.
      PlaceAfter(*cellTransform, *_cell_gameobject.back(), GetCellSize_byIndex(ToIndex(_cell_gameobject.size())));
    }
    _cell_gameobject.push_back(cellTransform);
  }
  while (static_cast<int64_t>(_cell_gameobject.size()) < ring) {
    const auto copy = world()->Instantiate(*GameObject_Cell, node);
    TemplatePlugins::Utility::SceneHelperFunc::AddChild(_cell_parent, copy->transform());
    if (!_cell_gameobject.empty()) {
      PlaceAfter(*copy->transform(), *_cell_gameobject.back(), GetCellSize_byIndex(ToIndex(_cell_gameobject.size())));
    }
    _cell_gameobject.push_back(copy->transform());
  }

  for (size_t k = 1; k <= _cell_gameobject.size(); ++k) {
    const auto cellTransform = _cell_gameobject[k - 1];
    // At set-up item k sits in slot k. With fewer items than cells the surplus cells are hidden
    // and not filled.
    if (static_cast<int64_t>(k) <= Max_index) {
      Show(*cellTransform, true);
      Fill(ToIndex(static_cast<int64_t>(k)), *cellTransform);
    } else {
      Show(*cellTransform, false);
    }
  }
  // Set last, so a bar change that arrives while the first set-up is still filling cells is
  // ignored by OnScrollBar.
  isStart = true;
}

void UISimpleScrollView::UpdateAllContentInfo(int32_t max_index, int32_t indx, int32_t _curIndex) {
  // Values other than 2 and 3 mean staying at the current position.
  const GOTOPOSITION mode = indx == 2   ? GOTOPOSITION::GOTO_LAST_POS
                            : indx == 3 ? GOTOPOSITION::GOTO_START_POS
                                        : GOTOPOSITION::GOTO_CUR_POS;
  if (!engine::Alive(_cell_parent)) return;
  // The loop walks a copy, so a script hook that sets the list up again while a cell is being
  // hidden cannot invalidate it. The layout afterwards shows the cells it needs.
  for (const auto& cellTransform : std::vector(_cell_gameobject)) Show(*cellTransform, false);
  // A spring left running would pull the content away from the place chosen below.
  StopSpring();
  set_Max_Index(max_index);
  const float total = GetAllCellSize();
  const float window = WindowLength();
  switch (mode) {
    case GOTOPOSITION::GOTO_CUR_POS:
      if (!(total > window)) {
        GotoSatrtPos();
        break;
      }
      if (_curIndex != 0) {
        const Vector3 at = ParentPosition();
        const Vector3& rest = _cell_parent_startpos;
        // _curIndex counts the cells to scroll past, so the item after it comes first. With 4 and
        // a cell length of 100 the offset is 400, and LayOutFrom finds item 5.
        const float shift = static_cast<float>(_curIndex) * CellLength();
        MoveParent(vertical() ? Vector3(at.x, rest.y + shift, 0) : Vector3(rest.x - shift, at.y, 0));
      }
      // The new count may leave the content beyond its end. With 10 items of 100, a window of 500
      // and an offset of 600, 1100 exceeds 1000 and the content goes back to 500.
      if (Offset() + window > total) GotoLastPos();
      else GotoCurPos();
      break;
    case GOTOPOSITION::GOTO_LAST_POS:
      if (total > window) GotoLastPos();
      else GotoSatrtPos();
      break;
    case GOTOPOSITION::GOTO_START_POS: GotoSatrtPos(); break;
  }
}

void UISimpleScrollView::GotoSatrtPos() {
  MoveParent(_cell_parent_startpos);
  UpdateScrollbarsValue(AxisOf(_cell_parent_startpos));
  // Reset after the bars are written, because their change listener can step the ring and alter
  // _cur_index.
  _cur_index = 1;
  // Indexed afresh each turn: a fill call-back may set the list up again.
  for (size_t k = 1; k <= _cell_gameobject.size(); ++k) {
    const auto cellTransform = _cell_gameobject[k - 1];
    if (k == 1) cellTransform->set_localPosition(Vector3::zero());
    else PlaceAfter(*cellTransform, *_cell_gameobject[k - 2], GetCellSize_byIndex(ToIndex(static_cast<int64_t>(k) - 1)));
    if (static_cast<int64_t>(k) <= Max_index) {
      Fill(ToIndex(static_cast<int64_t>(k)), *cellTransform);
      Show(*cellTransform, true);
    } else {
      Show(*cellTransform, false);
    }
  }
}

void UISimpleScrollView::GotoLastPos() {
  const Vector3 end = EndPosition();
  MoveParent(end);
  UpdateScrollbarsValue(AxisOf(end));
  // The offset is read back rather than taken from the end position, since the bars' listener may
  // have moved the content in between.
  LayOutFrom(Offset());
}

void UISimpleScrollView::GotoCurPos() { LayOutFrom(Offset()); }

// Every item of the ring's range at its absolute place below the template's position.
void UISimpleScrollView::LayOutFrom(float offset) {
  _cur_index = GetCellIndex_byPostion(offset);
  const int64_t extra = UpdateNextNum;
  // With F = 5, P = 6 and R = 1 this covers items 4 to 12, which fills a ring of 9 exactly.
  const int64_t last = int64_t{_cur_index} + _panel_contain_cell_nums + extra;
  int64_t first = std::max<int64_t>(1, int64_t{_cur_index} - extra);
  // A range longer than the ring would lay a cell out twice, the later item winning: start at that one.
  first = std::max<int64_t>(first, last - static_cast<int64_t>(_cell_gameobject.size()) + 1);
  // Along the scroll axis the template's own coordinate is ignored, because the template can
  // itself be a ring cell that has moved with the items.
  const Vector3 origin = engine::Alive(GameObject_Cell) ? GameObject_Cell->transform()->localPosition() : Vector3::zero();
  for (int64_t i = first; i <= last; ++i) {
    const auto cellTransform = CellOf(i);
    if (!cellTransform) continue;
    // An item starts where the items before it end: with cells of 100, item 5 lies 400 along the
    // axis.
    const float before = GetSomeCellSize_byIndex(ToIndex(i - 1));
    cellTransform->set_localPosition(vertical() ? Vector3(origin.x, -before, origin.z)
                                                : Vector3(before, origin.y, origin.z));
    if (i > Max_index) {
      Show(*cellTransform, false);
    } else {
      Show(*cellTransform, true);
      Fill(ToIndex(i), *cellTransform);
    }
  }
}

// --- Motion.

void UISimpleScrollView::Press(bool pressed) {
  if (!engine::Alive(_cell_parent)) return;
  if (pressed) {
    StopSpring();
    _startPosition = ParentPosition();
    _mouse_startposition = PointerPosition();
    // Besides ending a glide, this switches off the bounds check in MoveContent, which gets this
    // flag during a drag. The content can therefore be pulled past either end, and the release
    // springs it back.
    tweened = false;
    _isDrag = true;
    dragtime = 0;
    return;
  }
  _isDrag = false;
  tweentime = 0;
  // A short drag counts as a flick and goes on as a glide, unless the content was released out of
  // bounds, where the spring takes over.
  tweened = dragtime < MaxDragTime;
  const float offset = Offset();
  if (offset < 0) {
    tweened = false;
    SpringTo(_cell_parent_startpos, kReleaseSpring);
  } else if (offset + WindowLength() > GetAllCellSize()) {
    tweened = false;
    SpringTo(LastBound(), kReleaseSpring);
  }
}

void UISimpleScrollView::Scroll(float delta) {
  const auto owner = gameObject();
  if (!enabled() || !owner || !owner->activeInHierarchy() || scrollWheelFactor == 0) return;
  StopSpring();
  // Notches in one direction add up, while a reversal starts afresh. With a factor of 2, two
  // notches of +1 give 4, and a following -1 gives -2 instead of 2.
  if (SignOf(mScroll) != SignOf(delta)) mScroll = 0;
  bScroll = true;
  mScrolltime = 0;
  mScroll += scrollWheelFactor * delta;
}

void UISimpleScrollView::SetParentNodePos(float offset) { MoveContent(offset, tweened, kReleaseSpring); }

void UISimpleScrollView::SetParentNodePosByScroll(float offset) { MoveContent(offset, bScroll, kWheelSpring); }

// The offset is added to _startPosition, so it is the whole distance for a drag but one frame's
// step for a glide or the wheel. `bounded` refers to the caller's motion flag: clearing it on
// reaching an end stops that motion, and the spring takes over. The other axis is pinned to the
// rest position.
void UISimpleScrollView::MoveContent(float offset, bool& bounded, float springStrength) {
  const Vector3& rest = _cell_parent_startpos;
  const Vector3 at = vertical() ? Vector3(rest.x, _startPosition.y + offset, 0) : Vector3(_startPosition.x + offset, rest.y, 0);
  MoveParent(at);
  UpdateScrollbarsValue(AxisOf(at));
  // Measured after the bars: their change listener may have moved the content and recycled.
  const float d = Offset();
  if (bounded) {
    if (d < 0) {
      bounded = false;
      SpringTo(rest, springStrength);
      return;
    }
    if (d + WindowLength() > GetAllCellSize()) {
      bounded = false;
      SpringTo(LastBound(), springStrength);
      return;
    }
  }
  // One recycling step at most: a fast drag catches up over the following frames.
  const int64_t first = _cur_index, extra = UpdateNextNum, fit = _panel_contain_cell_nums;
  // A growing scroll offset means a larger y but a smaller x, hence the opposite signs.
  const bool forward = vertical() ? offset > 0 : offset <= 0;
  if (forward) {
    // A step is due once the first item has left the window completely and the item to be brought
    // in exists. With cells of 100 and F = 3, that is an offset above 300.
    if (first + extra + fit < Max_index && d > GetSomeCellSize_byIndex(_cur_index)) {
      _cur_index += 1;
      UpdateCurIndex(_cur_index, true);
    }
  } else if (first - extra >= 2 && d < GetSomeCellSize_byIndex(_cur_index - 1)) {
    _cur_index -= 1;
    UpdateCurIndex(_cur_index, false);
  }
}

// The cell that showed item i ± R moves to the other end of the range for item i, without being hidden.
void UISimpleScrollView::UpdateCurIndex(int32_t cur, bool forward) {
  const int64_t extra = UpdateNextNum;
  if (forward) {
    // The caller has already stepped _cur_index, so `cur` is the new first item. With cur = 3, P =
    // 6 and R = 1 this is item 10, which in a ring of 9 takes over the cell of item 1.
    const int64_t i = int64_t{cur} + _panel_contain_cell_nums + extra;
    const auto cellTransform = CellOf(i);
    if (!cellTransform) return;
    Show(*cellTransform, true);
    // Placing the cell against its neighbour needs only one item's size instead of a sum over the
    // items before it.
    if (const auto previous = CellOf(i - 1)) PlaceAfter(*cellTransform, *previous, GetCellSize_byIndex(ToIndex(i - 1)));
    Fill(ToIndex(i), *cellTransform);
  } else {
    const int64_t i = int64_t{cur} - extra;
    const auto cellTransform = CellOf(i);
    if (!cellTransform) return;
    Show(*cellTransform, true);
    if (const auto next = CellOf(i + 1)) PlaceBefore(*cellTransform, *next, GetCellSize_byIndex(ToIndex(i)));
    Fill(ToIndex(i), *cellTransform);
  }
}

// --- Scroll bars.

void UISimpleScrollView::CheckScrollbars() {
  // With no items the division gives infinity, which is not below 1, so the bars are hidden unless
  // they are set to show always.
  const float ratio = WindowLength() / GetAllCellSize();
  const float alpha = showScrollBars == ShowCondition::Always || ratio < 1 ? 1.0f : 0.0f;
  for (const auto& bar : {horizontalScrollBar, verticalScrollBar}) {
    if (engine::Alive(bar)) bar->set_alpha(alpha);
  }
}

void UISimpleScrollView::UpdateScrollbarsValue(float axisCoordinate) {
  const Vector3& rest = _cell_parent_startpos;
  const float total = GetAllCellSize();
  // Each change reaches OnScrollBar through the bar's change list.
  if (engine::Alive(horizontalScrollBar)) horizontalScrollBar->set_value((rest.x - axisCoordinate) / (total - WindowSize.x));
  if (engine::Alive(verticalScrollBar)) verticalScrollBar->set_value((axisCoordinate - rest.y) / (total - WindowSize.y));
}

// The bars map onto the equal-size extent M × Cell_Size, also with per-item sizes.
void UISimpleScrollView::OnScrollBar() {
  if (!isStart || !engine::Alive(_cell_parent)) return;
  // A missing bar reads as 0, which stands for the rest position.
  const float h = engine::Alive(horizontalScrollBar) ? horizontalScrollBar->value() : 0;
  const float v = engine::Alive(verticalScrollBar) ? verticalScrollBar->value() : 0;
  const float extent = static_cast<float>(Max_index) * CellLength() - WindowLength();
  const Vector3& rest = _cell_parent_startpos;
  SetParentNodePos_ByScrollBar(vertical() ? rest.y + v * extent : rest.x - h * extent);
}

// Vertically the ring catches up by as many steps as the bar moved cells; horizontally by one per change.
void UISimpleScrollView::SetParentNodePos_ByScrollBar(float target) {
  const Vector3& rest = _cell_parent_startpos;
  const float previous = AxisOf(ParentPosition());
  // The content is moved without writing the bars again, so a bar's change cannot set off another
  // one.
  MoveParent(vertical() ? Vector3(rest.x, target, 0) : Vector3(target, rest.y, 0));
  const float moved = target - previous;
  const float d = Offset();
  const float cell = CellLength();
  const int64_t extra = UpdateNextNum, fit = _panel_contain_cell_nums;
  const auto canForward = [&] { return int64_t{_cur_index} + extra + fit < Max_index; };
  const float firstEnd = static_cast<float>(_cur_index) * cell;         // F × c
  const float firstStart = static_cast<float>(_cur_index - 1) * cell;   // (F - 1) × c
  const bool backwardDue = int64_t{_cur_index} - extra >= 2 && d < firstStart;
  const bool forwardDue = canForward() && d > firstEnd;
  if (vertical()) {
    if (moved > 0) {
      if (!forwardDue) return;
      // Rounding up makes the offset fall within the new first item. From F = 1 with cells of 100,
      // an offset of 350 gives ceil(250 / 100) = 3 steps and F = 4, which spans 300 to 400.
      const int64_t steps = engine::SaturatingToInt64(std::ceil((d - firstEnd) / cell));
      for (int64_t j = 0; j < steps && canForward(); ++j) {
        _cur_index += 1;
        UpdateCurIndex(_cur_index, true);
      }
    } else {
      if (!backwardDue) return;
      const int64_t steps = engine::SaturatingToInt64(std::ceil((firstStart - d) / cell));
      // The limit is tested anew on each turn because every step lowers _cur_index; a bar thrown
      // to the start stops with item 1 in the ring.
      for (int64_t j = 0; j < steps && int64_t{_cur_index} - extra > 1; ++j) {
        _cur_index -= 1;
        UpdateCurIndex(_cur_index, false);
      }
    }
  } else if (moved > 0) {
    // Horizontally a growing x moves the content back towards its first item.
    if (backwardDue) {
      _cur_index -= 1;
      UpdateCurIndex(_cur_index, false);
    }
  } else if (forwardDue) {
    _cur_index += 1;
    UpdateCurIndex(_cur_index, true);
  }
}

// --- Scripts' helpers.

std::shared_ptr<engine::Transform> UISimpleScrollView::GetCurGameobject_byIndex(int32_t index) const {
  // The answer is the slot's cell, whatever item it shows now: in a ring of 9, items 1 and 10 give
  // the same one. Callers must ask for an item inside the ring's current range.
  return CellOf(index);
}

void UISimpleScrollView::AddCell(engine::Vector2 vec, int32_t num) {
  // More than `num` entries: the list keeps num + 1.
  if (!all_cell_size_list.empty() && static_cast<int64_t>(all_cell_size_list.size()) > num) {
    // Dropping the first entry renumbers the rest: the size of item 2 becomes that of item 1.
    // Cells already placed stay put until they are next laid out.
    all_cell_size_list.erase(all_cell_size_list.begin());
  }
  all_cell_size_list.push_back(vec);
}

void UISimpleScrollView::set_Max_Index(int32_t value) {
  Max_index = value;
  CheckScrollbars();
}

// --- Sizes. Per-item sums are taken anew on each call.

float UISimpleScrollView::GetCellSize_byIndex(int32_t i) const {
  // Equal sizes are returned without a range check, so cells past the last item can still be
  // placed. In the per-item case an item without a listed size counts as 0 long.
  if (IsSizeEquel) return CellLength();
  if (i > Max_index || i < 1 || static_cast<size_t>(i) > all_cell_size_list.size()) return 0;
  return AxisOf(all_cell_size_list[static_cast<size_t>(i) - 1]);
}

float UISimpleScrollView::GetSomeCellSize_byIndex(int32_t i) const {
  // The sum of items 1 to i is also the far edge of item i, and 0 gives the start of the content.
  if (IsSizeEquel) return static_cast<float>(i) * CellLength();
  if (i > Max_index || i < 1) return 0;
  const size_t count = std::min(static_cast<size_t>(i), all_cell_size_list.size());
  float sum = 0;
  for (size_t k = 0; k < count; ++k) sum += AxisOf(all_cell_size_list[k]);
  return sum;
}

float UISimpleScrollView::GetAllCellSize() const {
  if (IsSizeEquel) return static_cast<float>(Max_index) * CellLength();
  float sum = 0;
  for (const auto& size : all_cell_size_list) sum += AxisOf(size);
  return sum;
}

// With per-item sizes the cell length is the first guess, walked forward or back to the item; past the
// last item the answer is 1, as before the first.
int32_t UISimpleScrollView::GetCellIndex_byPostion(float pos) const {
  const int64_t guess = engine::SaturatingToInt32(std::trunc(pos / CellLength()));
  if (IsSizeEquel) return ToIndex(guess + 1);
  // Items past the size list have size 0: walking over them changes nothing.
  const int64_t listed = std::min<int64_t>(Max_index, static_cast<int64_t>(all_cell_size_list.size()));
  // Clamped because the sum below is 0 for an item past Max_index, which would start the walk from
  // a wrong edge.
  int64_t g = std::min<int64_t>(guess, Max_index);
  float b = GetSomeCellSize_byIndex(ToIndex(g));
  // For sizes 30, 40 and 50, a cell length of 100 and position 60, the guess is 0. The far edge
  // grows to 30 and then 70, which passes 60, so the answer is item 2.
  if (b < pos) {
    while (true) {
      ++g;
      if (g > Max_index || g > listed) return 1;
      b += GetCellSize_byIndex(ToIndex(g));
      if (b > pos) return ToIndex(g);
    }
  }
  g = std::min(g, listed);
  // Position 0 arrives here with g = 0, and positions before the start end up here as well.
  if (g < 1) return 1;
  while (true) {
    // Taking off the item's own size turns its far edge into its near edge, and the first near
    // edge below the position marks the item. With sizes of 200 and position 250, the guess 2 has
    // edge 400, then 200, so item 2 is returned.
    b -= GetCellSize_byIndex(ToIndex(g));
    if (b < pos) return ToIndex(g);
    if (--g == 0) return 1;
  }
}

// --- Small parts.

Vector3 UISimpleScrollView::ParentPosition() const { return _cell_parent->localPosition(); }

void UISimpleScrollView::MoveParent(Vector3 position) { _cell_parent->set_localPosition(position); }

float UISimpleScrollView::Offset() const {
  const Vector3 at = ParentPosition();
  // Turning x round lets the rest of the code compare offsets alike on both axes.
  return vertical() ? at.y - _cell_parent_startpos.y : _cell_parent_startpos.x - at.x;
}

Vector3 UISimpleScrollView::EndPosition() const {
  const Vector3& rest = _cell_parent_startpos;
  const float total = GetAllCellSize();
  const float window = WindowLength();
  // The last item's far edge meets the window's far edge: 10,000 items of 100 in a window of 500
  // end at an offset of 999,500.
  return vertical() ? Vector3(rest.x, rest.y + total - window, rest.z) : Vector3(rest.x + window - total, rest.y, rest.z);
}

// Content shorter than the window rests at its start: springing it to its end would leave the first item
// out of the window's top (or left) edge.
Vector3 UISimpleScrollView::LastBound() const {
  return GetAllCellSize() < WindowLength() ? _cell_parent_startpos : EndPosition();
}

int32_t UISimpleScrollView::SlotOf(int64_t index) const {
  const auto ring = static_cast<int64_t>(_cell_gameobject.size());
  if (ring == 0) return 0;
  const int64_t remainder = index % ring;  // negative for a negative index: no slot
  // Slots count from 1, so a remainder of 0 means the last one: in a ring of 9, item 9 has slot 9
  // and item 10 slot 1. An empty ring gives 0, which CellOf turns into null.
  return static_cast<int32_t>(remainder == 0 ? ring : remainder);
}

std::shared_ptr<engine::Transform> UISimpleScrollView::CellOf(int64_t index) const {
  const int32_t slot = SlotOf(index);
  return slot < 1 ? nullptr : _cell_gameobject[static_cast<size_t>(slot) - 1];
}

void UISimpleScrollView::PlaceAfter(engine::Transform& cell, const engine::Transform& previous, float previousSize) const {
  const Vector3 at = previous.localPosition();
  // A cell's position is its near edge, so the distance is the size of the cell before it;
  // PlaceBefore needs the size of the placed cell itself.
  cell.set_localPosition(vertical() ? Vector3(at.x, at.y - previousSize, 0) : Vector3(at.x + previousSize, at.y, 0));
}

void UISimpleScrollView::PlaceBefore(engine::Transform& cell, const engine::Transform& next, float size) const {
  const Vector3 at = next.localPosition();
  cell.set_localPosition(vertical() ? Vector3(at.x, at.y + size, 0) : Vector3(at.x - size, at.y, 0));
}

void UISimpleScrollView::Show(engine::Transform& cell, bool shown) {
  // The ring still holds the transform of a cell that scripts have destroyed, so it has to be
  // asked whether it is alive.
  if (!engine::Alive(&cell)) return;
  ExtendScript::SetActive2(cell.gameObject().get(), shown);
}

void UISimpleScrollView::Fill(int32_t index, engine::Transform& cell) {
  // A cell the scripts destroyed is skipped: the list never makes it again.
  if (!UpdateInfo_byIndex || !engine::Alive(&cell)) return;
  UpdateInfo_byIndex(index, cell.SharedAs<engine::Transform>());
}

void UISimpleScrollView::SpringTo(Vector3 position, float strength) {
  // The spring sits on the content's object, which is where StopSpring looks for it.
  UISpringSimpleScrollView::Begin(_cell_parent->gameObject(), position, strength, nullptr);
}

void UISimpleScrollView::StopSpring() {
  // Scroll comes here without checking the content, so a list without a content node has to pass
  // through unharmed.
  if (!engine::Alive(_cell_parent)) return;
  const auto owner = _cell_parent->gameObject();
  if (!owner) return;
  if (const auto spring = owner->GetComponent<UISpringSimpleScrollView>()) spring->set_enabled(false);
}

Vector3 UISimpleScrollView::PointerPosition() const { return world()->input().mousePosition(); }
