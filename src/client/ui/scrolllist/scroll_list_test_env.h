#pragma once
// Test-only: a recycling list on a clipping panel, its window 500 long and its cells 100 long along the
// axis (so 6 cells fit, and with one extra cell on each side the ring has 9), resting at S = (7, 11, 0);
// a recorder of the fill call-back that remembers which item each cell was last filled with.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

#include "client/testing/client_test_env.h"
#include "client/ui/scrolllist/ui_simple_scroll_view.h"
#include "client/ui/scrolllist/ui_spring_simple_scroll_view.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "widgets/core/panel.h"

namespace scroll_list_testing {

using Movement = UISimpleScrollView::Movement;
using engine::Vector3;

inline std::vector<int32_t> Seq(int32_t first, int32_t last) {
  std::vector<int32_t> items(static_cast<size_t>(std::max(0, last - first + 1)));
  std::iota(items.begin(), items.end(), first);
  return items;
}

class ScrollListTest : public hx::testing::ShellTest {
 protected:
  static constexpr Vector3 kRest{7, 11, 0};
  static constexpr float kCell = 100;
  static constexpr float kWindow = 500;

  void SetUp() override {
    ShellTest::SetUp();
    UseVirtualFrames(0.1);
  }

  // The list with `extraChildren` more children of "Parent_node" after the cell template.
  std::shared_ptr<UISimpleScrollView> MakeList(Movement movement, int extraChildren = 0) {
    const bool vertical = movement == Movement::Vertical;
    listObject = world().CreateObject("List");
    panel = listObject->AddComponent<widgets::Panel>();
    panel->set_clipping(widgets::Clipping::SoftClip);
    panel->set_baseClipRegion({0, 0, vertical ? 300 : kWindow, vertical ? kWindow : 300});
    content = world().CreateObject(UISimpleScrollView::kContentNode, listObject);
    content->transform()->set_localPosition(kRest);
    cellTemplate = world().CreateObject("Cell", content);
    for (int i = 0; i < extraChildren; ++i) world().CreateObject("Extra", content);
    list = listObject->AddComponent<UISimpleScrollView>();
    list->movement = movement;
    list->Cell_Size = vertical ? engine::Vector2(200, kCell) : engine::Vector2(kCell, 200);
    list->UpdateNextNum = 1;
    list->GameObject_Cell = cellTemplate;
    return list;
  }

  UISimpleScrollView::UpdateIndexInfo Recorder() {
    return [this](int32_t index, std::shared_ptr<engine::Transform> cell) {
      fills.push_back(index);
      lastFilled[cell.get()] = index;
    };
  }
  void SetUpList(int32_t items) { list->InitScrollViewDateInfo(items, Recorder()); }
  std::vector<int32_t> TakeFills() { return std::exchange(fills, {}); }

  bool vertical() const { return list->movement == Movement::Vertical; }
  // D: how far the content is scrolled from its rest position.
  float Offset() const {
    const Vector3 at = content->transform()->localPosition();
    return vertical() ? at.y - list->restPosition().y : list->restPosition().x - at.x;
  }
  // Moves the content to offset D.
  void ScrollTo(float offset) {
    const Vector3 rest = list->restPosition();
    content->transform()->set_localPosition(vertical() ? Vector3(rest.x, rest.y + offset, 0)
                                                       : Vector3(rest.x - offset, rest.y, 0));
  }
  // The pointer `offset` screen pixels from (100, 100) along the list's axis.
  void Point(float offset) {
    world().input().set_mousePosition(vertical() ? Vector3(100, 100 + offset, 0) : Vector3(100 + offset, 100, 0));
  }
  float AxisPosition(const engine::Transform& cell) const {
    return vertical() ? -cell.localPosition().y : cell.localPosition().x;
  }
  std::shared_ptr<UISpringSimpleScrollView> Spring() const { return content->GetComponent<UISpringSimpleScrollView>(); }

  // Every item of the ring's range [F - N, F + P + N] within 1..M is shown by the cell of its slot: that
  // cell was last filled with it, is active and sits at the item's place (items of equal size 100).
  void ExpectRingShowsItsItems(int32_t items) {
    const int32_t first = list->Cur_Index();
    const int32_t next = list->UpdateNextNum;
    for (int32_t i = std::max(1, first - next); i <= std::min(items, first + list->cellsInWindow() + next); ++i) {
      SCOPED_TRACE(i);
      const auto cell = list->GetCurGameobject_byIndex(i);
      ASSERT_TRUE(cell);
      EXPECT_EQ(lastFilled[cell.get()], i);
      EXPECT_TRUE(cell->gameObject()->activeSelf());
      EXPECT_FLOAT_EQ(AxisPosition(*cell), static_cast<float>(i - 1) * kCell);
    }
  }

  std::shared_ptr<engine::SceneObject> listObject;
  std::shared_ptr<engine::SceneObject> content;
  std::shared_ptr<engine::SceneObject> cellTemplate;
  std::shared_ptr<widgets::Panel> panel;
  std::shared_ptr<UISimpleScrollView> list;
  std::vector<int32_t> fills;
  std::map<const engine::Transform*, int32_t> lastFilled;
};

}  // namespace scroll_list_testing
