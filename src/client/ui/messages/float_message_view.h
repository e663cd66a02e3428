#pragma once
// The component on a toast: fills its label ("FloatMessage") and plate ("Sprite_bg"), then fades it to
// 0.01 and raises it by 70 units over 3 s; when a tween ends the toast goes back to its pool.

#include <memory>
#include <string>

#include "engine/core/component.h"

namespace widgets {
class Label;
class Sprite;
}  // namespace widgets

class FloatMessageView final : public engine::WenkBehaviour {
 public:
  static constexpr float kSeconds = 3;
  static constexpr float kRise = 70;
  static constexpr int32_t kPlateMargin = 130;

  const char* TypeName() const override { return "FloatMessageView"; }

  std::shared_ptr<widgets::Label> floatMessage;
  std::shared_ptr<widgets::Sprite> Sprite_bg;

  void addShowMessage(const std::string& message);
  void addTweenEffect();
  void OnFinished_open();

 protected:
  void Awake() override;
};
