/*
 * Describes the button and touch components to the engine's type registry, one call per type, each
 * with a type name and a list of named fields. A field binds a name to a member pointer:
 * ValueField for plain data, ReferenceField for pointers to other objects or components. Types
 * with longer lists build them in a vector first, then move it into the helper that hands the
 * description to the registry.
 */
#include "client/ui/buttons/button_type_fields.h"

#include "client/ui/buttons/btn_animation.h"
#include "client/ui/buttons/btn_long_clicked.h"
#include "client/ui/buttons/button_cd.h"
#include "client/ui/buttons/button_extend.h"
#include "client/ui/buttons/button_play_sound.h"
#include "client/ui/buttons/button_with_mask.h"
#include "client/ui/buttons/copy_label_content.h"
#include "client/ui/buttons/disable_multi_touch.h"
#include "client/ui/buttons/toggle_button_set_label_color.h"
#include "client/ui/buttons/touch_mask.h"
#include "client/ui/buttons/touch_point.h"
#include "engine/core/type_registry.h"
#include "widgets/controls/button_color_fields.h"

namespace {

// The type argument picks the C++ class, and name is what it is registered under. The fields are
// taken by value and moved on, so a caller with a vector of its own passes it with std::move and
// doesn't use it afterwards.
template <typename T>
void Register(const char* name, std::vector<engine::FieldInfo> fields = {}) {
  engine::TypeRegistry::Instance().Register(engine::TypeRegistry::Describe<T>(name, std::move(fields)));
}

// The on-look or off-look fields of the label switch, by their common suffixes.
std::vector<engine::FieldInfo> LookFields(bool on) {
  using engine::ValueField;
  using T = ToggleButtonSetLabelColor;
  // The registered name and the member must come from the same value of on. With false the prefix
  // is disable, so the first entry pairs disableColor with T::disableColor; with true it pairs
  // enableColor with T::enableColor. A new look field needs a member for each side and one line
  // here.
  const std::string prefix = on ? "enable" : "disable";
  return {ValueField(prefix + "Color", on ? &T::enableColor : &T::disableColor),
          ValueField(prefix + "Effect", on ? &T::enableEffect : &T::disableEffect),
          ValueField(prefix + "EffectColor", on ? &T::enableEffectColor : &T::disableEffectColor),
          ValueField(prefix + "ApplyGradient", on ? &T::enableApplyGradient : &T::disableApplyGradient),
          ValueField(prefix + "GradientColorTop", on ? &T::enableGradientColorTop : &T::disableGradientColorTop),
          ValueField(prefix + "GradientColorBottom", on ? &T::enableGradientColorBottom : &T::disableGradientColorBottom),
          ValueField(prefix + "LabelPosition", on ? &T::enableLabelPosition : &T::disableLabelPosition),
          ValueField(prefix + "LabelSize", on ? &T::enableLabelSize : &T::disableLabelSize)};
}

}  // namespace

void RegisterButtonComponentTypes() {
  using engine::ReferenceField;
  using engine::ValueField;
  // The strings are independent of the C++ names: the old collider size is registered with two
  // leading underscores while its member has one. Renaming a member therefore leaves its
  // registered name as it is, and changing a string changes the name a template has to use.
  Register<BtnAnimation>("BtnAnimation", {ReferenceField("_btnAnimation", &BtnAnimation::_btnAnimation),
                                          ReferenceField("_btnBoxCollision", &BtnAnimation::_btnBoxCollision),
                                          ValueField("__btnBoxCollisionOldSize", &BtnAnimation::_btnBoxCollisionOldSize)});
  // A pointer to another part of the object tree, such as mTransform, goes in as a ReferenceField,
  // which lets Instantiate point it into the new copy instead of back at the template.
  Register<BtnLongClicked>("BtnLongClicked",
                           {ValueField("time", &BtnLongClicked::time), ValueField("isLoop", &BtnLongClicked::isLoop),
                            ReferenceField("mTransform", &BtnLongClicked::mTransform),
                            ValueField("isBtnClicked", &BtnLongClicked::isBtnClicked),
                            ValueField("next_time", &BtnLongClicked::next_time)});
  Register<ButtonCD>("ButtonCD", {ValueField("CD", &ButtonCD::CD), ReferenceField("label_cd", &ButtonCD::label_cd),
                                  ValueField("showCD", &ButtonCD::showCD), ReferenceField("btn", &ButtonCD::btn),
                                  ValueField("text", &ButtonCD::text), ValueField("timeCount", &ButtonCD::timeCount)});
  // The list starts with the fields the toolkit supplies for its colour button, and the five that
  // ButtonExtend adds follow. Without that start, inherited settings such as the pressed colour
  // would not be filled from a template.
  auto extend = widgets::ButtonColorFields();
  extend.push_back(ValueField("PressedOffsetPosition", &ButtonExtend::PressedOffsetPosition));
  extend.push_back(ValueField("SelfPosition", &ButtonExtend::SelfPosition));
  extend.push_back(ReferenceField("pressedTarget", &ButtonExtend::pressedTarget));
  extend.push_back(ReferenceField("sprite", &ButtonExtend::sprite));
  extend.push_back(ValueField("_isPressed", &ButtonExtend::_isPressed));
  Register<ButtonExtend>("ButtonExtend", std::move(extend));
  // The two enums, playType and buttonType, go through ValueField just like the strings.
  Register<ButtonPlaySound>("ButtonPlaySound", {ValueField("audioRes", &ButtonPlaySound::audioRes),
                                                ValueField("playType", &ButtonPlaySound::playType),
                                                ValueField("buttonType", &ButtonPlaySound::buttonType),
                                                ValueField("soundPath", &ButtonPlaySound::soundPath),
                                                ValueField("yinXiaoSoundPath", &ButtonPlaySound::yinXiaoSoundPath),
                                                ValueField("BgmSoundPath", &ButtonPlaySound::BgmSoundPath),
                                                ValueField("PeiYinSoundPath", &ButtonPlaySound::PeiYinSoundPath)});
  Register<ButtonWithMask>("ButtonWithMask", {ValueField("Masktype", &ButtonWithMask::Masktype)});
  Register<CopyLabelContent>("CopyLabelContent", {ValueField("cpyContent", &CopyLabelContent::cpyContent),
                                                  ValueField("copyCompleteMsg", &CopyLabelContent::copyCompleteMsg),
                                                  ReferenceField("m_label", &CopyLabelContent::m_label)});
  // Four fields serve both looks. The loop below adds eight from each LookFields call, which makes
  // 4 + 8 + 8 = 20.
  std::vector<engine::FieldInfo> look = {
      ReferenceField("targetLabel", &ToggleButtonSetLabelColor::targetLabel),
      ReferenceField("targetToggle", &ToggleButtonSetLabelColor::targetToggle),
      ValueField("changeLabelPosition", &ToggleButtonSetLabelColor::changeLabelPosition),
      ValueField("changeLabelSize", &ToggleButtonSetLabelColor::changeLabelSize)};
  // The off look goes in first, then the on look. The vector LookFields returns lives until the
  // inner loop ends and belongs to nobody else, so its entries can be moved out.
  for (bool on : {false, true}) {
    for (auto& field : LookFields(on)) look.push_back(std::move(field));
  }
  Register<ToggleButtonSetLabelColor>("ToggleButtonSetLabelColor", std::move(look));
  Register<TouchMask>("TouchMask", {ReferenceField("go_node", &TouchMask::go_node)});
  Register<TouchPoint>("TouchPoint", {ValueField("screenOffset", &TouchPoint::screenOffset),
                                      ValueField("offset", &TouchPoint::offset), ValueField("factor", &TouchPoint::factor),
                                      ValueField("isLoop", &TouchPoint::isLoop)});
  // There are no fields to fill, but the type still needs its entry so that a template can create
  // it by name.
  Register<DisableMultiTouch>("DisableMultiTouch");
}
