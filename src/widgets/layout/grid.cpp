/*
 * Turns a running index over the children into cell positions, shifts the whole block for the
 * pivot, then writes the positions back and calls the callback. Each child keeps its own z.
 */
#include "widgets/layout/grid.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace widgets {

std::vector<std::shared_ptr<engine::Transform>> Grid::GetChildList() const {
  return ChildrenToLayOut(hideInactive, sorting == Sorting::Alphabetic);
}

void Grid::Update() {
  if (repositionNow) Reposition();
}

void Grid::Reposition() {
  // Cleared first, so a request made by onReposition survives until the next update.
  repositionNow = false;
  const auto children = GetChildList();
  int32_t x = 0, y = 0, maxX = 0, maxY = 0;
  std::vector<engine::Vector3> positions;
  for (size_t i = 0; i < children.size(); ++i) {
    const engine::Vector3 z{0, 0, children[i]->localPosition().z};
    positions.push_back(arrangement == Arrangement::Horizontal
                            ? engine::Vector3{cellWidth * static_cast<float>(x), -cellHeight * static_cast<float>(y), z.z}
                            : engine::Vector3{cellWidth * static_cast<float>(y), -cellHeight * static_cast<float>(x), z.z});
    // These are the highest cell indices, not counts. Five children at two per line reach x 1 and
    // y 2, so with 200-unit horizontal cells the block measures 200 by 400 between the first and
    // last positions.
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
    if (++x >= maxPerLine && maxPerLine > 0) {
      x = 0;
      ++y;
    }
  }
  // The pivot places the block of cells around the grid's own position.
  if (pivot != Pivot::TopLeft && !children.empty()) {
    const engine::Vector2 po = PivotOffset(pivot);
    const float width = cellWidth * static_cast<float>(arrangement == Arrangement::Horizontal ? maxX : maxY);
    const float height = cellHeight * static_cast<float>(arrangement == Arrangement::Horizontal ? maxY : maxX);
    const float dx = -po.x * width, dy = (1 - po.y) * height;
    for (auto& p : positions) p = {p.x + dx, p.y + dy, p.z};
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->set_localPosition(positions[i]);
  if (onReposition) onReposition();
}

}  // namespace widgets
