// The scroll family's entries in the type registry: scroll views with their bars, spring motion, the
// drag forwarder of cells, centring on a child and the wrapping list (its axis comes from its scroll
// view at start).

#include "widgets/controls/progress_bar.h"
#include "widgets/core/type_fields.h"
#include "widgets/scroll/center_on_child.h"
#include "widgets/scroll/drag_scroll_view.h"
#include "widgets/scroll/scroll_view.h"
#include "widgets/scroll/spring_panel.h"
#include "widgets/scroll/wrap_content.h"
#include "engine/core/type_registry.h"

namespace widgets {

using engine::ReferenceField;
using engine::TypeRegistry;
using engine::ValueField;

// Each name given here equals what the class's TypeName() returns, so the two have to be changed
// together. Call-backs such as onDragStarted, onFinished and onInitializeItem have no entry and
// are left to code.
void RegisterScrollTypeFields() {
  auto& registry = TypeRegistry::Instance();
  // The two bars are other components held by shared_ptr, so they go in as references, while the
  // enums, flags and numbers are plain values.
  registry.Register(TypeRegistry::Describe<ScrollView>(
      "GlivScrollView",
      {ValueField("movement", &ScrollView::movement), ValueField("dragEffect", &ScrollView::dragEffect),
       ValueField("restrictWithinPanel", &ScrollView::restrictWithinPanel),
       ValueField("disableDragIfFits", &ScrollView::disableDragIfFits),
       ValueField("momentumAmount", &ScrollView::momentumAmount),
       ValueField("scrollWheelFactor", &ScrollView::scrollWheelFactor),
       ValueField("customMovement", &ScrollView::customMovement),
       ReferenceField("horizontalScrollBar", &ScrollView::horizontalScrollBar),
       ReferenceField("verticalScrollBar", &ScrollView::verticalScrollBar),
       ValueField("showScrollBars", &ScrollView::showScrollBars)}));
  // SpringPanel::Begin overwrites both fields, so registered values only matter for a spring that
  // runs without going through it.
  registry.Register(TypeRegistry::Describe<SpringPanel>(
      "GlivSpringPanel", {ValueField("target", &SpringPanel::target), ValueField("strength", &SpringPanel::strength)}));
  // This reference may stay empty: DragScrollView::Find then fills it on the first event.
  registry.Register(TypeRegistry::Describe<DragScrollView>(
      "GlivDragScrollView", {ReferenceField("scrollView", &DragScrollView::scrollView)}));
  registry.Register(TypeRegistry::Describe<CenterOnChild>(
      "GlivCenterOnChild", {ValueField("springStrength", &CenterOnChild::springStrength)}));
  // With both indexes at their default of 0 the list is unbounded, since equal limits switch off
  // the range check in WrapContentNow.
  registry.Register(TypeRegistry::Describe<WrapContent>(
      "GlivWrapContent", {ValueField("itemSize", &WrapContent::itemSize), ValueField("minIndex", &WrapContent::minIndex),
                          ValueField("maxIndex", &WrapContent::maxIndex)}));
}

}  // namespace widgets
