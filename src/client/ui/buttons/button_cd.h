#pragma once
// Disables its button for `CD` seconds of game time after each click and, when `showCD` is set, counts the
// whole seconds left down on a label ("3", "2", "1", "0"), putting the label's own text back at the end.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/tasks/task.h"
#include "widgets/controls/button.h"
#include "widgets/input/input_handler.h"
#include "widgets/text/label.h"

class ButtonCD final : public engine::WenkBehaviour, public widgets::InputHandler {
 public:
  const char* TypeName() const override { return "ButtonCD"; }
  // The child whose label counts when none is set.
  static inline const std::string kLabelChild = "Label";

  // Seconds of cooldown.
  float CD = 0;
  // Absent with showCD: the label of the child "Label", taken at start.
  std::shared_ptr<widgets::Label> label_cd;
  bool showCD = true;
  // Taken at start: the button on the same object and the label's text.
  std::shared_ptr<widgets::Button> btn;
  std::string text;
  // Seconds left to show.
  float timeCount = 0;

  void OnClick() override;

 protected:
  void Start() override;
  void Update() override;

 private:
  static engine::Task CoolDown(std::weak_ptr<ButtonCD> self);
};
