#pragma once
// A table: lays its children out in rows of `columns` cells (0: one row), each column as wide and each row
// as tall as its largest child (measured by the widgets on and below it), plus padding, downwards or
// upwards.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "widgets/layout/widget_container.h"

namespace widgets {

class Table final : public WidgetContainer {
 public:
  enum class Direction : int32_t { Down = 0, Up = 1 };
  enum class Sorting : int32_t { None = 0, Alphabetic = 1 };

  const char* TypeName() const override { return "GlivTable"; }

  int32_t columns = 0;
  Direction direction = Direction::Down;
  Sorting sorting = Sorting::None;
  engine::Vector2 padding;
  bool hideInactive = true;
  bool repositionNow = false;
  std::function<void()> onReposition;

  std::vector<std::shared_ptr<engine::Transform>> GetChildList() const;
  void Reposition();

 protected:
  void Start() override { Reposition(); }
  void Update() override;
};

}  // namespace widgets
