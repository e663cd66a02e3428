#pragma once
// Put on a cell (or any widget) inside a recycling list: passes the object's presses and releases to the
// list, the one set in the template or else the nearest one on the object or above. A list found by the
// search is looked up again after each release, so a cell moved to another list follows it; a list set by
// hand afterwards is kept.

#include <memory>

#include "engine/core/component.h"
#include "widgets/input/input_handler.h"

namespace engine {
class Transform;
}  // namespace engine

class UISimpleScrollView;

class UIDragSimpleScrollView final : public engine::WenkBehaviour, public widgets::InputHandler {
 public:
  const char* TypeName() const override { return "UIDragSimpleScrollView"; }

  // The list; may be set in the template.
  std::shared_ptr<UISimpleScrollView> SimpleScrollView;

  void OnPress(bool pressed) override;

  // The list presses go to now.
  const std::shared_ptr<UISimpleScrollView>& list() const { return mScroll; }
  bool autoFind() const { return mAutoFind; }

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  void Find();

  std::shared_ptr<engine::Transform> mTrans;
  std::shared_ptr<UISimpleScrollView> mScroll;
  bool mAutoFind = false;
  bool mStarted = false;
};
