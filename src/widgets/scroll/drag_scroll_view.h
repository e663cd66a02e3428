#pragma once
// Put on a cell inside a scroll view: forwards the cell's press, drag and wheel to the scroll view (the
// one set, else the nearest above).

#include <memory>

#include "engine/core/component.h"
#include "widgets/input/input_handler.h"

namespace widgets {

class ScrollView;

class DragScrollView final : public engine::WenkBehaviour, public InputHandler {
 public:
  const char* TypeName() const override { return "GlivDragScrollView"; }

  std::shared_ptr<ScrollView> scrollView;

  void OnPress(bool isPressed) override;
  void OnDrag(engine::Vector2 delta) override;
  void OnScroll(float delta) override;

 private:
  ScrollView* Find();
};

}  // namespace widgets
