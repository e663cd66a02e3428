// The text family's entries in the type registry: labels (their look before their text, so a resizing
// label lays the text out with its final settings), input fields, text lists and typewriters.

#include "engine/assets/font.h"
#include "widgets/core/type_fields.h"
#include "widgets/core/widget_type_fields.h"
#include "widgets/text/input_field.h"
#include "widgets/text/label.h"
#include "widgets/text/text_list.h"
#include "widgets/text/typewriter.h"

namespace widgets {

using engine::PropertyField;
using engine::ReferenceField;
using engine::TypeRegistry;
using engine::ValueField;

namespace {

// The font asset; a copy shares the label's face instead of reading the font again.
engine::FieldInfo FontField() {
  // The getter and setter given here stay in the field; only its copy step is replaced below.
  auto field = engine::ReferenceProperty<Label>("trueTypeFont", &Label::trueTypeFont, &Label::set_trueTypeFont);
  field.copy = [](engine::Component& to, const engine::Component& from, const engine::ObjectRemap&) {
    // Both casts are unchecked, so this field may stand only in the list of a type that is a
    // Label.
    const auto& source = static_cast<const Label&>(from);
    // Face and asset are handed over in one call, so the copy never pairs one font's face with
    // another's asset.
    static_cast<Label&>(to).set_font(source.font(), source.trueTypeFont());
  };
  return field;
}

}  // namespace

// Each list is complete before it is moved into Describe, so a new field has to be added above the
// Register call of its type.
void RegisterTextTypeFields() {
  auto& registry = TypeRegistry::Instance();
  // The fields shared by widgets come first, and the label's own are appended behind them.
  auto label = WidgetFields<Label>();
  label.push_back(FontField());
  label.push_back(PropertyField<Label>("fontSize", &Label::fontSize, &Label::set_fontSize));
  label.push_back(PropertyField<Label>("applyGradient", &Label::applyGradient, &Label::set_applyGradient));
  label.push_back(PropertyField<Label>("gradientTop", &Label::gradientTop, &Label::set_gradientTop));
  label.push_back(PropertyField<Label>("gradientBottom", &Label::gradientBottom, &Label::set_gradientBottom));
  label.push_back(PropertyField<Label>("effectStyle", &Label::effectStyle, &Label::set_effectStyle));
  label.push_back(PropertyField<Label>("effectColor", &Label::effectColor, &Label::set_effectColor));
  label.push_back(PropertyField<Label>("effectDistance", &Label::effectDistance, &Label::set_effectDistance));
  label.push_back(PropertyField<Label>("spacingX", &Label::spacingX, &Label::set_spacingX));
  label.push_back(PropertyField<Label>("spacingY", &Label::spacingY, &Label::set_spacingY));
  // The string is the registered name and need not match the accessors: here it is "overflow"
  // while they say overflowMethod. Renaming the accessors should leave the string alone.
  label.push_back(PropertyField<Label>("overflow", &Label::overflowMethod, &Label::set_overflowMethod));
  label.push_back(PropertyField<Label>("alignment", &Label::alignment, &Label::set_alignment));
  label.push_back(PropertyField<Label>("supportEncoding", &Label::supportEncoding, &Label::set_supportEncoding));
  label.push_back(PropertyField<Label>("maxLineCount", &Label::maxLineCount, &Label::set_maxLineCount));
  // Keep this entry last: a look setting added below it would reach the label only after its text.
  label.push_back(PropertyField<Label>("text", &Label::text, &Label::set_text));
  registry.Register(TypeRegistry::Describe<Label>("GlivLabel", std::move(label)));

  // The label, default text and limit are plain members written directly, while the value passes
  // through set_value and so comes after them.
  registry.Register(TypeRegistry::Describe<InputField>(
      "GlivInput", {ReferenceField("label", &InputField::label), ValueField("defaultText", &InputField::defaultText),
                    ValueField("characterLimit", &InputField::characterLimit),
                    PropertyField<InputField>("value", &InputField::value, &InputField::set_value)}));
  // Only the target label and the limit are registered; the stored paragraphs are run-time state.
  // The name has to agree with TextList::TypeName().
  registry.Register(TypeRegistry::Describe<TextList>(
      "GlivTextList",
      {ReferenceField("textLabel", &TextList::textLabel), ValueField("paragraphHistory", &TextList::paragraphHistory)}));
  // The speed is the only setting here: the text is taken from the label when the component is
  // enabled.
  registry.Register(
      TypeRegistry::Describe<Typewriter>("GlivTypewriter", {ValueField("charsPerSecond", &Typewriter::charsPerSecond)}));
}

}  // namespace widgets
