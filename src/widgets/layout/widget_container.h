#pragma once
// The base of the toolkit's layout components (grid, table, wrapping list).

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace widgets {

class WidgetContainer : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "GlivWidgetContainer"; }

 protected:
  // The direct children to lay out: the active ones only when `activeOnly`, sorted by name when asked.
  std::vector<std::shared_ptr<engine::Transform>> ChildrenToLayOut(bool activeOnly, bool byName) const;
};

}  // namespace widgets
