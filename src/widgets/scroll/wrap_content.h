#pragma once
// A wrapping list: a few children placed `itemSize` apart along the scroll view's axis stand in for a long
// list; a child that scrolls further than half the list's length past the panel's centre jumps to the other
// end, and onInitializeItem fills it for its new place (wrap index = child index, real index = its place
// in the list; minIndex..maxIndex bound the places when they differ).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "widgets/layout/widget_container.h"

namespace widgets {

class WrapContent final : public WidgetContainer {
 public:
  const char* TypeName() const override { return "GlivWrapContent"; }

  int32_t itemSize = 100;
  bool horizontal = false;  // set from the scroll view above at start
  int32_t minIndex = 0;
  int32_t maxIndex = 0;
  std::function<void(std::shared_ptr<engine::SceneObject>, int32_t, int32_t)> onInitializeItem;

  // Places the children in a line again and fills each.
  void SortBasedOnScrollMovement();
  void WrapContentNow();

 protected:
  void Start() override;
  void LateUpdate() override { WrapContentNow(); }

 private:
  void Fill(const std::shared_ptr<engine::Transform>& child, int32_t wrapIndex);
  std::vector<std::shared_ptr<engine::Transform>> children_;
};

}  // namespace widgets
