#pragma once
// The base of the toolkit's layout components (grid, table, wrapping list).

#include "engine/core/component.h"

namespace widgets {

class WidgetContainer : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "GlivWidgetContainer"; }
};

}  // namespace widgets
