#pragma once
// Switches a label between an on look and an off look with a toggle: colour, effect, gradient and, when
// asked, position and font size. On when enabled, off when disabled, and the toggle's value on each change.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/pixel_image.h"
#include "widgets/controls/toggle.h"
#include "widgets/text/label.h"

class ToggleButtonSetLabelColor final : public engine::WenkBehaviour {
 public:
  using Effect = widgets::Label::Effect;

  const char* TypeName() const override { return "ToggleButtonSetLabelColor"; }

  std::shared_ptr<widgets::Label> targetLabel;
  // Absent: the parent's toggle, taken at creation.
  std::shared_ptr<widgets::Toggle> targetToggle;
  bool changeLabelPosition = false;
  bool changeLabelSize = false;

  // The off look.
  engine::Color disableColor = engine::Color::white();
  Effect disableEffect = Effect::Shadow;
  engine::Color disableEffectColor = engine::Color32(255, 255, 0).ToColor();
  bool disableApplyGradient = true;
  engine::Color disableGradientColorTop = engine::Color32(255, 42, 0).ToColor();
  engine::Color disableGradientColorBottom = engine::Color32(197, 0, 0).ToColor();
  engine::Vector3 disableLabelPosition;
  int32_t disableLabelSize = 30;

  // The on look.
  engine::Color enableColor = engine::Color::white();
  Effect enableEffect = Effect::Outline;
  engine::Color enableEffectColor = engine::Color32(242, 107, 16).ToColor();
  bool enableApplyGradient = false;
  engine::Color enableGradientColorTop = engine::Color::white();
  engine::Color enableGradientColorBottom = engine::Color::white();
  engine::Vector3 enableLabelPosition;
  int32_t enableLabelSize = 30;

  // Editor operations: the label's current look (its font size aside) becomes the on or the off look.
  void SetCurrentColorAsEnabelColor();
  void SetCurrentColorAsDisableColor();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Look {
    engine::Color& color;
    Effect& effect;
    engine::Color& effectColor;
    bool& applyGradient;
    engine::Color& gradientTop;
    engine::Color& gradientBottom;
    engine::Vector3& position;
    int32_t& size;
  };
  Look LookOf(bool on);
  void Apply(bool on);
  void Keep(bool on);
};
