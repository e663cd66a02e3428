#pragma once
// Copies a text to the device clipboard on click (its own setting, else its label's text) and shows a
// floating notice with a local text.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "widgets/input/input_handler.h"
#include "widgets/text/label.h"

class CopyLabelContent final : public engine::WenkBehaviour, public widgets::InputHandler {
 public:
  const char* TypeName() const override { return "CopyLabelContent"; }

  // The text to copy; empty means the label's text.
  std::string cpyContent;
  // The local text of the notice.
  int32_t copyCompleteMsg = 161;
  // The label on the same object, taken at start.
  std::shared_ptr<widgets::Label> m_label;

  void OnClick() override;

 protected:
  void Start() override;
};
