/*
 * Collects the transforms that the layout components place, and yields an empty list without an
 * owner. Filtering looks at each child's own active flag, not at its parents; children with equal
 * names keep their child order.
 */
#include "widgets/layout/widget_container.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace widgets {

std::vector<std::shared_ptr<engine::Transform>> WidgetContainer::ChildrenToLayOut(bool activeOnly, bool byName) const {
  std::vector<std::shared_ptr<engine::Transform>> list;
  auto owner = gameObject();
  if (!owner) return list;
  for (const auto& child : owner->children()) {
    if (activeOnly && !child->activeSelf()) continue;
    list.push_back(child->transform());
  }
  if (byName) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return a->gameObject()->name() < b->gameObject()->name();
    });
  }
  return list;
}

}  // namespace widgets
