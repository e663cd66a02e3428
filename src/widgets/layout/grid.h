#pragma once
// A grid: lays its children out in cells of one size, in rows (or columns) of at most `maxPerLine`
// (0: one line), in child order or sorted by name. Reposition runs at the next update after
// `repositionNow` is set, or when called.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "widgets/core/pivot.h"
#include "widgets/layout/widget_container.h"

namespace widgets {

class Grid final : public WidgetContainer {
 public:
  enum class Arrangement : int32_t { Horizontal = 0, Vertical = 1 };
  enum class Sorting : int32_t { None = 0, Alphabetic = 1 };

  const char* TypeName() const override { return "GlivGrid"; }

  Arrangement arrangement = Arrangement::Horizontal;
  Sorting sorting = Sorting::None;
  Pivot pivot = Pivot::TopLeft;
  int32_t maxPerLine = 0;
  float cellWidth = 200;
  float cellHeight = 200;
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
