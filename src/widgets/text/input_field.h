#pragma once
// An input field: a text value shown on its label (or the default text while empty), limited to
// `characterLimit` characters, checked character by character by an optional validator, with change and
// submit lists. Typing arrives through Insert (the platform has no keyboard); Submit runs the submit list.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "widgets/core/event_delegate.h"
#include "widgets/input/input_handler.h"

namespace widgets {

class Label;

class InputField final : public engine::WenkBehaviour, public InputHandler {
 public:
  const char* TypeName() const override { return "GlivInput"; }

  std::shared_ptr<Label> label;
  std::string defaultText;
  int32_t characterLimit = 0;  // 0: no limit
  // (text so far, position, character) → the character to add, or 0 to refuse it.
  std::function<char32_t(const std::string&, int32_t, char32_t)> onValidate;
  EventDelegateList onChange;
  EventDelegateList onSubmit;
  static InputField* current();

  const std::string& value() const { return value_; }
  void set_value(std::string value);
  bool isSelected() const { return selected_; }
  void Insert(const std::string& text);
  void Submit();

  void OnSelect(bool selected) override { selected_ = selected; }
  void OnSubmit() override { Submit(); }

 protected:
  void Start() override { Show(); }

 private:
  void Show();
  std::string value_;
  bool selected_ = false;
};

}  // namespace widgets
