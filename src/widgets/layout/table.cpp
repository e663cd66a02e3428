/*
 * Measures every child first, derives column widths and row heights from those boxes, and only
 * then moves the children. The sizes must be complete before placement, because a later row can
 * widen a column that an earlier row uses.
 */
#include "widgets/layout/table.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/render/matrix4x4.h"
#include "widgets/core/widget.h"

namespace widgets {
namespace {

struct Box {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// The rectangle of the widgets on and below `child`, in the child's own space.
Box BoundsOf(const engine::Transform& child) {
  Box box;
  bool any = false;
  // Measuring in the child's own space keeps its current position out of the result, so repeated
  // layouts do not drift.
  const engine::Matrix4x4 toChild = engine::LocalToWorld(child).InverseAffine();
  for (const auto& widget : child.gameObject()->GetComponentsInChildren<Widget>()) {
    for (const auto& corner : widget->worldCorners()) {
      const engine::Vector3 c = toChild.MultiplyPoint(corner);
      // The first corner seeds the box; starting from zeros would stretch it to the child's
      // origin. A child without widgets keeps a zero-sized box.
      if (!any) {
        box = {c.x, c.y, c.x, c.y};
        any = true;
      }
      box = {std::min(box.minX, c.x), std::min(box.minY, c.y), std::max(box.maxX, c.x), std::max(box.maxY, c.y)};
    }
  }
  return box;
}

}  // namespace

std::vector<std::shared_ptr<engine::Transform>> Table::GetChildList() const {
  return ChildrenToLayOut(hideInactive, sorting == Sorting::Alphabetic);
}

void Table::Update() {
  if (repositionNow) Reposition();
}

void Table::Reposition() {
  repositionNow = false;
  const auto children = GetChildList();
  const size_t perRow = columns > 0 ? static_cast<size_t>(columns) : std::max<size_t>(1, children.size());
  std::vector<Box> boxes;
  for (const auto& child : children) boxes.push_back(BoundsOf(*child));
  // Rounds up: five children in two columns give (5 + 2 - 1) / 2 = 3 rows, the last one short.
  const size_t rows = children.empty() ? 0 : (children.size() + perRow - 1) / perRow;
  std::vector<float> colWidth(perRow, 0), rowHeight(rows, 0);
  for (size_t i = 0; i < children.size(); ++i) {
    colWidth[i % perRow] = std::max(colWidth[i % perRow], boxes[i].maxX - boxes[i].minX);
    rowHeight[i / perRow] = std::max(rowHeight[i / perRow], boxes[i].maxY - boxes[i].minY);
  }
  float y = 0;
  for (size_t row = 0; row < rows; ++row) {
    float x = 0;
    for (size_t col = 0; col < perRow; ++col) {
      const size_t i = row * perRow + col;
      if (i >= children.size()) break;
      const Box& b = boxes[i];
      const float z = children[i]->localPosition().z;
      // Cells start at their top-left corner.
      const float px = x + padding.x - b.minX;
      // Cancels the child's own extent. Going down from y 0 with padding 4 and maxY 30, the child
      // goes to -34, so its top edge lies at -4. Going up, the bottom edge is aligned instead.
      const float py = direction == Direction::Down ? -(y + padding.y) - b.maxY : y + padding.y - b.minY;
      children[i]->set_localPosition({px, py, z});
      x += colWidth[col] + padding.x * 2;
    }
    y += rowHeight[row] + padding.y * 2;
  }
  if (onReposition) onReposition();
}

}  // namespace widgets
