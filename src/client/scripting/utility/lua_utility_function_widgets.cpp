// The UI widget helpers: label texts and colours with the program's number texts, sprite colours and names
// with the grey switch, web pictures, the button switch that also toggles the button's box collider, and
// the current touch.

#include <stdexcept>
#include <string>

#include "client/core/text/number_text_helper_func.h"
#include "client/resources/tables/prize_amount_text.h"
#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "widgets/controls/button.h"
#include "widgets/input/event_camera.h"
#include "widgets/sprites/sprite.h"
#include "widgets/text/label.h"

namespace {

using hx::script_helpers::IsOn;
using hx::script_helpers::Resolve;
using hx::script_helpers::Truth;
using TemplatePlugins::Utility::NumberTextHelperFunc;
using TemplatePlugins::Utility::SceneHelperFunc;
using widgets::Button;
using widgets::Label;

// Dividing by 255 maps the byte range onto 0..1, so 255 gives exactly 1 and 128 about 0.502.
engine::Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// Characters of a prize amount sit closer together.
constexpr float kPrizeAmountSpacingX = -6;

}  // namespace

// An id without a label resolves to null and the call does nothing; the other label helpers treat
// such ids the same way.
void LuaUtilityFunction::SetLabelValue(int32_t labelID, const std::string& str) {
  if (const auto label = Resolve<Label>(labelID)) label->set_text(str);
}

void LuaUtilityFunction::SetLabelColor(int32_t labelID, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (const auto label = Resolve<Label>(labelID)) label->set_color(FromBytes(r, g, b, a));
}

// The colour is dropped while the label has no effect, so a script must call SetLabelEffectStyle
// first.
void LuaUtilityFunction::SetLabelEffectColor(int32_t labelID, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  const auto label = Resolve<Label>(labelID);
  if (label && label->effectStyle() != Label::Effect::None) label->set_effectColor(FromBytes(r, g, b, a));
}

void LuaUtilityFunction::SetLabelEffectStyle(int32_t labelID, uint8_t style) {
  const auto label = Resolve<Label>(labelID);
  // The range is checked before the cast, so a number beyond the last style leaves the present one
  // in place instead of becoming an invalid enum value.
  if (label && style <= static_cast<uint8_t>(Label::Effect::Outline8)) {
    label->set_effectStyle(static_cast<Label::Effect>(style));
  }
}

void LuaUtilityFunction::SetLabelGradientActive(int32_t labelID, int32_t _isApply) {
  if (const auto label = Resolve<Label>(labelID)) label->set_applyGradient(IsOn(_isApply));
}

// Needs the gradient switched on beforehand, otherwise the colour is dropped. A flag that is not
// on selects the bottom colour.
void LuaUtilityFunction::SetLabelGradientColor(int32_t labelID, int32_t _isSetTopColor, uint8_t r, uint8_t g,
                                               uint8_t b, uint8_t a) {
  const auto label = Resolve<Label>(labelID);
  if (!label || !label->applyGradient()) return;
  if (IsOn(_isSetTopColor)) label->set_gradientTop(FromBytes(r, g, b, a));
  else label->set_gradientBottom(FromBytes(r, g, b, a));
}

void LuaUtilityFunction::ChangeLotteryLabel(int32_t labelID, int64_t num, int32_t lottery, int32_t bChangeSpacingX) {
  const auto label = Resolve<Label>(labelID);
  if (!label) return;
  // The plain number text returns here, before the spacing, so bChangeSpacingX has no effect
  // without the lottery flag.
  if (!IsOn(lottery)) {
    label->set_text(NumberTextHelperFunc::Millesimal(num));
    return;
  }
  label->set_text(TemplatePlugins::Utility::PrizeAmountText::Of(num));
  // Spacing is only written here and no path restores it; a label reused for other text keeps the
  // -6 until someone sets it.
  if (IsOn(bChangeSpacingX)) label->set_spacingX(kPrizeAmountSpacingX);
}

void LuaUtilityFunction::ChangeNumsTypes(int32_t labelID, int64_t _nums) {
  const auto label = Resolve<Label>(labelID);
  // Tests the object's own active flag, not its parents', so a label under a hidden parent is
  // still updated.
  if (label && label->gameObject()->activeSelf()) label->set_text(NumberTextHelperFunc::Millesimal(_nums));
}

void LuaUtilityFunction::SetSpriteColor(int32_t spriteID, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (const auto sprite = Resolve<widgets::Sprite>(spriteID)) sprite->set_color(FromBytes(r, g, b, a));
}

// Works on the basic sprite type, which covers texture widgets as well as sprites. The previous
// tint is not stored: switching off writes white.
void LuaUtilityFunction::SetGrey(int32_t texID, int32_t _grey) {
  const auto sprite = Resolve<widgets::BasicSprite>(texID);
  if (!sprite) return;
  sprite->set_color(IsOn(_grey) ? FromBytes(0, 255, 255, 255) : engine::Color::white());
}

void LuaUtilityFunction::SetSprite(int32_t spriteID, const std::string& spriteName, int32_t isMakePixelPerfect) {
  // The lookup result is handed on unchecked, so a missing sprite reaches ChangeSprite as null.
  SceneHelperFunc::ChangeSprite(Resolve<widgets::Sprite>(spriteID), spriteName, IsOn(isMakePixelPerfect));
}

void LuaUtilityFunction::LoadWebTexture(int32_t uiID, const std::optional<std::string>& url) {
  // Both the widget and the url may be absent here; a nil from Lua arrives as an empty optional.
  SceneHelperFunc::LoadWebTexture(Resolve<widgets::Widget>(uiID), url);
}

void LuaUtilityFunction::SetButtonState(int32_t btnID, int32_t _useBoxCol) {
  const auto button = Resolve<Button>(btnID);
  if (!button) return;
  const bool usable = IsOn(_useBoxCol);
  // The state changes before the collider is looked up, so when the error below is raised the
  // button already has its new state.
  button->SetState(usable ? Button::State::Normal : Button::State::Disabled, true);
  const auto collider = button->gameObject()->GetComponent<engine::BoxCollider>();
  if (!collider) throw std::runtime_error("SetButtonState: the button's object has no box collider");
  collider->set_enabled(usable);
}

// A missing button gives 0, which is also the number of the Normal state, so a script cannot tell
// the two apart.
int32_t LuaUtilityFunction::GetButtonState(int32_t btnID) {
  const auto button = Resolve<Button>(btnID);
  return button ? static_cast<int32_t>(button->state()) : 0;
}

void LuaUtilityFunction::SetButtonEnabled(int32_t btnID, int32_t isEnabled) {
  if (const auto button = Resolve<Button>(btnID)) button->set_isEnabled(IsOn(isEnabled));
}

int32_t LuaUtilityFunction::IsButtonEnabled(int32_t btnID) {
  const auto button = Resolve<Button>(btnID);
  return Truth(button && button->isEnabled());
}

void LuaUtilityFunction::SetButtonColors(int32_t btnID, uint8_t r, uint8_t g, uint8_t b, uint8_t type) {
  // Checked before the lookup: an unknown type returns quietly even for a missing button, while a
  // valid type with a missing button raises an error through Require.
  if (type < 1 || type > 4) return;
  const auto button = hx::script_helpers::Require<Button>(btnID, "SetButtonColors");
  const engine::Color color = FromBytes(r, g, b, 255);
  switch (type) {
    case 1: button->set_defaultColor(color); break;
    case 2: button->hover = color; break;
    case 3: button->pressed = color; break;
    // Only type 4 gets here, as the range check above has removed everything else.
    default: button->disabledColor = color; break;
  }
}

// Both outputs are written in either case. There is a current touch only while the toolkit handles
// an event, so elsewhere a script reads 0, 0.
void LuaUtilityFunction::GetCurrentTouchPos(float& x, float& y) {
  const widgets::MouseOrTouch* touch = widgets::EventCamera::currentTouch();
  x = touch != nullptr ? touch->pos.x : 0;
  y = touch != nullptr ? touch->pos.y : 0;
}
