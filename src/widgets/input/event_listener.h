/*
 * Turns the virtual input calls of InputHandler into calls of assignable functions, so code can
 * react to an object's input without a component class of its own. Each override passes its slot
 * and the event's value to Call, which skips an empty slot and otherwise runs the function with
 * the listener's object first. Assigning a slot replaces the function it held, so two users of one
 * object's listener must not want the same slot.
 */
#pragma once
// An event listener: one slot per input event of its scene object, each holding at most one function,
// called with the object (and the event's value).

#include <functional>
#include <memory>

#include "engine/core/component.h"
#include "widgets/input/input_handler.h"

namespace widgets {

class EventListener final : public engine::WenkBehaviour, public InputHandler {
 public:
  using GameObject = std::shared_ptr<engine::SceneObject>;
  using VoidDelegate = std::function<void(GameObject)>;
  using BoolDelegate = std::function<void(GameObject, bool)>;
  using FloatDelegate = std::function<void(GameObject, float)>;
  using VectorDelegate = std::function<void(GameObject, engine::Vector2)>;
  using ObjectDelegate = std::function<void(GameObject, GameObject)>;
  using KeyCodeDelegate = std::function<void(GameObject, engine::KeyCode)>;

  const char* TypeName() const override { return "GlivEventListener"; }

  // The object's listener, added when it has none.
  static std::shared_ptr<EventListener> Get(const std::shared_ptr<engine::SceneObject>& object);

  VoidDelegate onSubmit;
  VoidDelegate onClick;
  VoidDelegate onDoubleClick;
  BoolDelegate onHover;
  BoolDelegate onPress;
  BoolDelegate onSelect;
  FloatDelegate onScroll;
  VoidDelegate onDragStart;
  VectorDelegate onDrag;
  ObjectDelegate onDragOver;
  ObjectDelegate onDragOut;
  VoidDelegate onDragEnd;
  ObjectDelegate onDrop;
  KeyCodeDelegate onKey;
  BoolDelegate onTooltip;

  void OnSubmit() override { Call(onSubmit); }
  void OnClick() override { Call(onClick); }
  void OnDoubleClick() override { Call(onDoubleClick); }
  void OnHover(bool isOver) override { Call(onHover, isOver); }
  void OnPress(bool isPressed) override { Call(onPress, isPressed); }
  void OnSelect(bool selected) override { Call(onSelect, selected); }
  void OnScroll(float delta) override { Call(onScroll, delta); }
  void OnDragStart() override { Call(onDragStart); }
  void OnDrag(engine::Vector2 delta) override { Call(onDrag, delta); }
  // The slot receives this listener's own object first and the dragged one second; OnDragOut and
  // OnDrop keep the same order.
  void OnDragOver(const GameObject& dragged) override { Call(onDragOver, dragged); }
  void OnDragOut(const GameObject& dragged) override { Call(onDragOut, dragged); }
  void OnDragEnd() override { Call(onDragEnd); }
  void OnDrop(const GameObject& dropped) override { Call(onDrop, dropped); }
  void OnKey(engine::KeyCode key) override { Call(onKey, key); }
  void OnTooltip(bool show) override { Call(onTooltip, show); }

 private:
  template <typename Fn, typename... Args>
  void Call(const Fn& slot, Args&&... args) {
    // An empty slot is normal, and calling an empty std::function would throw
    // std::bad_function_call.
    if (!slot) return;
    // Without the copy, a function that assigns or clears its slot would destroy its own captures
    // while still running. A replacement takes effect from the next event.
    const Fn copy = slot;  // the function may replace its own slot
    copy(gameObject(), std::forward<Args>(args)...);
  }
};

}  // namespace widgets
