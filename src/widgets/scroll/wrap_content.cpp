/*
 * Recycles a small set of children to show a long list. Start picks the axis and lines the
 * children up, then every LateUpdate moves those that fell too far behind the panel's centre to
 * the opposite end. Fill reports each new place through onInitializeItem.
 */
#include "widgets/scroll/wrap_content.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/matrix4x4.h"
#include "widgets/core/panel.h"
#include "widgets/scroll/scroll_view.h"

namespace widgets {

// The search begins at the parent. Any movement other than Horizontal makes the list vertical, and
// without a scroll view the preset axis stays.
void WrapContent::Start() {
  for (auto node = gameObject()->parent(); node; node = node->parent()) {
    if (auto sv = node->GetComponent<ScrollView>()) {
      horizontal = sv->movement == ScrollView::Movement::Horizontal;
      break;
    }
  }
  SortBasedOnScrollMovement();
}

// children_ is a snapshot, so children added later take part only after another call. With
// itemSize 100, child 2 lands at x = 200 or y = -200.
void WrapContent::SortBasedOnScrollMovement() {
  children_.clear();
  for (const auto& child : gameObject()->children()) children_.push_back(child->transform());
  for (size_t i = 0; i < children_.size(); ++i) {
    const float d = static_cast<float>(itemSize) * static_cast<float>(i);
    children_[i]->set_localPosition(horizontal ? engine::Vector3{d, 0, 0} : engine::Vector3{0, -d, 0});
    Fill(children_[i], static_cast<int32_t>(i));
  }
}

// Vertical lists run downwards, hence the minus sign: y = -300 with itemSize 100 is real index 3.
void WrapContent::Fill(const std::shared_ptr<engine::Transform>& child, int32_t wrapIndex) {
  if (!onInitializeItem) return;
  const engine::Vector3 p = child->localPosition();
  const int32_t realIndex = horizontal ? static_cast<int32_t>(std::lround(p.x / itemSize))
                                       : static_cast<int32_t>(std::lround(-p.y / itemSize));
  onInitializeItem(child->gameObject(), wrapIndex, realIndex);
}

void WrapContent::WrapContentNow() {
  Panel* panel = Panel::Find(*gameObject());
  if (panel == nullptr || children_.empty() || itemSize <= 0) return;
  const ClipRegion c = panel->finalClipRegion();
  // The window's centre is brought into this object's space, where the children's local positions
  // can be compared with it.
  const engine::Vector3 center = engine::LocalToWorld(*transform()).InverseAffine().MultiplyPoint(
      engine::LocalToWorld(*panel->cachedTransform()).MultiplyPoint({c.x, c.y, 0}));
  // Five children of 100 give an extent of 250: one at -260 jumps by 500 to 240. A child exactly
  // at the limit stays, so it cannot flip between the ends.
  const float extent = static_cast<float>(itemSize) * static_cast<float>(children_.size()) * 0.5f;
  const bool bounded = minIndex != maxIndex;
  for (size_t i = 0; i < children_.size(); ++i) {
    const auto& child = children_[i];
    engine::Vector3 p = child->localPosition();
    const float along = horizontal ? p.x - center.x : p.y - center.y;
    float shift = 0;
    if (along < -extent) shift = extent * 2;
    else if (along > extent) shift = -extent * 2;
    // Each child jumps at most once per call, so after a long scroll it may need several frames to
    // catch up.
    if (shift == 0) continue;
    engine::Vector3 moved = p;
    if (horizontal) moved.x += shift;
    else moved.y += shift;
    const int32_t realIndex = horizontal ? static_cast<int32_t>(std::lround(moved.x / itemSize))
                                         : static_cast<int32_t>(std::lround(-moved.y / itemSize));
    // A child whose new place is out of range stays where it is, which ends the list there.
    if (bounded && (realIndex < minIndex || realIndex > maxIndex)) continue;
    child->set_localPosition(moved);
    Fill(child, static_cast<int32_t>(i));
  }
}

}  // namespace widgets
