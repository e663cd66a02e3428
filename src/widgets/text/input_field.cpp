/*
 * Keeps an input field's value within its limit and announces changes. Insert builds a candidate
 * from the current value and passes it to set_value, which stores it, refreshes the label and runs
 * onChange, so both ways in share one path.
 */
#include "widgets/text/input_field.h"

#include "engine/text/utf8.h"
#include "widgets/text/label.h"

namespace widgets {
namespace {
InputField* g_currentInputField = nullptr;

int32_t CountChars(const std::string& s) {
  int32_t n = 0;
  engine::utf8::Decode(s, [&](char32_t) { ++n; });
  return n;
}
}  // namespace

InputField* InputField::current() { return g_currentInputField; }

void InputField::set_value(std::string value) {
  if (characterLimit > 0) {
    std::string clipped;
    int32_t n = 0;
    engine::utf8::Decode(value, [&](char32_t cp) {
      if (n++ < characterLimit) engine::utf8::Append(clipped, cp);
    });
    value = std::move(clipped);
  }
  // Compared after clipping: with a limit of 3 and "abc" stored, setting "abcd" changes nothing
  // and runs no onChange.
  if (value == value_) return;
  value_ = std::move(value);
  Show();
  ExecuteAs(g_currentInputField, this, onChange);
}

void InputField::Insert(const std::string& text) {
  std::string next = value_;
  int32_t count = CountChars(next);
  engine::utf8::Decode(text, [&](char32_t cp) {
    if (characterLimit > 0 && count >= characterLimit) return;
    // The validator sees characters accepted earlier in this same call; refusing one drops it
    // alone and the rest go on.
    if (onValidate) cp = onValidate(next, count, cp);
    if (cp == 0) return;
    engine::utf8::Append(next, cp);
    ++count;
  });
  set_value(std::move(next));
}

void InputField::Submit() {
  ExecuteAs(g_currentInputField, this, onSubmit);
}

void InputField::Show() {
  if (label) label->set_text(value_.empty() ? defaultText : value_);
}

}  // namespace widgets
