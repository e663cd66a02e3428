/*
 * Forwards a cell's presses to the recycling list that mScroll points at. Start and OnEnable
 * choose that list through Find, and OnPress compares it with the public field to notice a change
 * made by hand.
 */
#include "client/ui/scrolllist/ui_drag_simple_scroll_view.h"

#include "client/ui/scrolllist/ui_simple_scroll_view.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace {

std::shared_ptr<UISimpleScrollView> NearestList(const std::shared_ptr<engine::SceneObject>& from) {
  for (auto node = from; node; node = node->parent()) {
    if (auto list = node->GetComponent<UISimpleScrollView>()) return list;
  }
  return nullptr;
}

}  // namespace

void UIDragSimpleScrollView::Start() {
  mStarted = true;
  Find();
}

void UIDragSimpleScrollView::OnEnable() {
  mTrans = transform();
  // OnEnable can run before Start; the search is then left to Start.
  if (mStarted && (mAutoFind || !mScroll)) Find();
}

void UIDragSimpleScrollView::Find() {
  const auto nearest = NearestList(gameObject());
  // A list set beforehand that is not the nearest one matches neither branch, so it stays and
  // mAutoFind remains false.
  if (!SimpleScrollView || (mAutoFind && nearest != SimpleScrollView)) {
    SimpleScrollView = nearest;
    mAutoFind = true;
  } else if (SimpleScrollView == nearest) {
    mAutoFind = true;
  }
  mScroll = SimpleScrollView;
}

void UIDragSimpleScrollView::OnPress(bool pressed) {
  if (mAutoFind && mScroll != SimpleScrollView) {
    // The list was changed by hand: keep that one.
    mScroll = SimpleScrollView;
    mAutoFind = false;
  }
  const auto owner = gameObject();
  if (engine::Alive(mScroll) && enabled() && owner && owner->activeInHierarchy()) mScroll->Press(pressed);
  // The cell may have been moved to another list meanwhile.
  if (!pressed && mAutoFind) Find();
}
