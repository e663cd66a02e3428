/*
 * Relays a cell's press, drag and wheel events to a scroll view that is looked up when needed, and
 * drops them when none is found or this component is disabled.
 */
#include "widgets/scroll/drag_scroll_view.h"

#include "engine/core/scene_object.h"
#include "widgets/scroll/scroll_view.h"

namespace widgets {

// The walk starts at the own object and a miss is not remembered, so the next event searches
// again.
ScrollView* DragScrollView::Find() {
  if (!engine::Alive(scrollView)) {
    scrollView.reset();
    for (auto node = gameObject(); node; node = node->parent()) {
      if (auto found = node->GetComponent<ScrollView>()) {
        scrollView = found;
        break;
      }
    }
  }
  return scrollView.get();
}

void DragScrollView::OnPress(bool isPressed) {
  if (ScrollView* sv = Find(); sv != nullptr && enabled()) sv->Press(isPressed);
}

// The delta goes unused because ScrollView::Drag reads the movement from the current touch.
void DragScrollView::OnDrag(engine::Vector2) {
  if (ScrollView* sv = Find(); sv != nullptr && enabled()) sv->Drag();
}

void DragScrollView::OnScroll(float delta) {
  if (ScrollView* sv = Find(); sv != nullptr && enabled()) sv->Scroll(delta);
}

}  // namespace widgets
