#pragma once
// Colours a target (its widget, through a colour tween) by the state of the control: normal, hover,
// pressed or disabled. The normal colour is the target's colour when the control first wakes.

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "widgets/input/input_handler.h"

namespace widgets {

class ButtonColor : public engine::WenkBehaviour, public InputHandler {
 public:
  enum class State : int32_t { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

  const char* TypeName() const override { return "GlivButtonColor"; }

  std::shared_ptr<engine::SceneObject> tweenTarget;  // null: the control's own object
  engine::Color hover{0.88f, 0.88f, 0.88f, 1};
  engine::Color pressed{0.7f, 0.7f, 0.7f, 1};
  engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  float duration = 0.2f;

  engine::Color defaultColor();
  void set_defaultColor(engine::Color color);
  State state() const { return state_; }
  void set_state(State state) { SetState(state, false); }
  // Moves to a state and starts the colour change; `instant` skips the transition.
  virtual void SetState(State state, bool instant);
  virtual bool isEnabled() const { return enabled(); }
  virtual void set_isEnabled(bool enabled) { set_enabled(enabled); }
  engine::Color ColorOf(State state);

  void OnHover(bool isOver) override;
  void OnPress(bool isPressed) override;
  void OnDragOver(const std::shared_ptr<engine::SceneObject>&) override;
  void OnDragOut(const std::shared_ptr<engine::SceneObject>&) override;

 protected:
  void Awake() override { Init(); }
  void OnEnable() override;
  void OnDisable() override;
  void Init();
  std::shared_ptr<engine::SceneObject> target() const;
  bool IsHovered() const;

 private:
  void UpdateColor(bool instant);

  bool initDone_ = false;
  engine::Color defaultColor_ = engine::Color::white();
  State state_ = State::Normal;
};

}  // namespace widgets
