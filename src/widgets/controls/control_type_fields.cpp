// The controls' entries in the type registry: state colours and buttons, toggles, progress bars, sliders
// and scroll bars (the value after the steps it snaps to), and the tween player. Their call-back lists
// are set in code.

#include "widgets/controls/button.h"
#include "widgets/controls/button_color.h"
#include "widgets/controls/button_color_fields.h"
#include "widgets/controls/play_tween.h"
#include "widgets/controls/progress_bar.h"
#include "widgets/controls/scroll_bar.h"
#include "widgets/controls/slider.h"
#include "widgets/controls/toggle.h"
#include "engine/core/type_registry.h"
#include "widgets/core/type_fields.h"
#include "widgets/core/widget.h"

namespace widgets {

using engine::PropertyField;
using engine::ReferenceField;
using engine::TypeRegistry;
using engine::ValueField;

// Builds a fresh list on each call, so a caller may extend its copy. The member pointers belong to
// ButtonColor, which lets the same list describe types derived from it.
std::vector<engine::FieldInfo> ButtonColorFields() {
  return {ReferenceField("tweenTarget", &ButtonColor::tweenTarget), ValueField("hover", &ButtonColor::hover),
          ValueField("pressed", &ButtonColor::pressed), ValueField("disabledColor", &ButtonColor::disabledColor),
          ValueField("duration", &ButtonColor::duration)};
}

namespace {

// Shared by the progress bar, slider and scroll bar. The value stays last because set_value rounds
// to numberOfSteps and redraws the widgets named by the earlier fields. With 5 steps, 0.3 becomes
// 0.25 if the steps are already set; applied before them it would be stored as 0.3.
std::vector<engine::FieldInfo> ProgressBarFields() {
  return {ReferenceField("foregroundWidget", &ProgressBar::foregroundWidget),
          ReferenceField("backgroundWidget", &ProgressBar::backgroundWidget), ReferenceField("thumb", &ProgressBar::thumb),
          ValueField("fillDirection", &ProgressBar::fillDirection), ValueField("numberOfSteps", &ProgressBar::numberOfSteps),
          PropertyField<ProgressBar>("value", &ProgressBar::value, &ProgressBar::set_value)};
}

}  // namespace

// Adds each control's description to the single registry instance. The names given for the button
// types and the tween player repeat the text their TypeName returns, so a rename touches both
// places.
void RegisterControlTypeFields() {
  auto& registry = TypeRegistry::Instance();
  registry.Register(TypeRegistry::Describe<ButtonColor>("GlivButtonColor", ButtonColorFields()));
  // Button registers the base list unchanged, as the one data member it adds is its click list.
  registry.Register(TypeRegistry::Describe<Button>("GlivButton", ButtonColorFields()));
  registry.Register(TypeRegistry::Describe<Toggle>(
      "GlivToggle", {ValueField("group", &Toggle::group), ReferenceField("activeSprite", &Toggle::activeSprite),
                     ValueField("startsActive", &Toggle::startsActive), ValueField("optionCanBeNone", &Toggle::optionCanBeNone)}));
  registry.Register(TypeRegistry::Describe<ProgressBar>("GlivProgressBar", ProgressBarFields()));
  registry.Register(TypeRegistry::Describe<Slider>("GlivSlider", ProgressBarFields()));
  auto scrollBar = ProgressBarFields();
  // end() - 1 is the position of the value entry, so barSize goes in just before it and the value
  // stays last. A field appended after the value in ProgressBarFields would break this.
  scrollBar.insert(scrollBar.end() - 1, PropertyField<ScrollBar>("barSize", &ScrollBar::barSize, &ScrollBar::set_barSize));
  registry.Register(TypeRegistry::Describe<ScrollBar>("GlivScrollBar", std::move(scrollBar)));
  registry.Register(TypeRegistry::Describe<PlayTween>(
      "GlivPlayTween",
      {ReferenceField("tweenTarget", &PlayTween::tweenTarget), ValueField("tweenGroup", &PlayTween::tweenGroup),
       ValueField("trigger", &PlayTween::trigger), ValueField("playDirection", &PlayTween::playDirection),
       ValueField("resetOnPlay", &PlayTween::resetOnPlay), ValueField("includeChildren", &PlayTween::includeChildren)}));
}

}  // namespace widgets
