/*
 * Keeps keys, named buttons, axes and touches as lasting state plus changes that are visible for
 * one frame. Setters update the held sets and note a transition in the matching down or up set,
 * while mouse buttons share the key bitsets. BeginFrame has to run before a frame's input is fed
 * in, because it wipes those transitions and moves the touches on. A touch slot outlives its
 * finger by one report, so readers can see how it ended.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

float AxisValue(const std::map<std::string, float, std::less<>>& axes, std::string_view name) {
  const auto it = axes.find(name);
  return it == axes.end() ? 0.0f : it->second;
}

// Looks the name up first, so a std::string is built only for a new axis.
void Write(std::map<std::string, float, std::less<>>& axes, std::string_view name, float value) {
  const auto it = axes.find(name);
  if (it != axes.end()) {
    it->second = value;
  } else {
    axes.emplace(std::string(name), value);
  }
}

}  // namespace

// Codes outside the 512 slots read as not set, where bitset::test would throw.
bool Input::Test(const std::bitset<kKeySlots>& set, KeyCode key) {
  const auto slot = static_cast<int32_t>(key);
  return slot >= 0 && static_cast<size_t>(slot) < kKeySlots && set.test(static_cast<size_t>(slot));
}

// Button 2 gives 323 + 2 = 325, which is Mouse2.
KeyCode Input::MouseKey(int32_t button) {
  if (button < 0 || button >= kMouseButtons) throw std::out_of_range("Invalid mouse button index.");
  return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Mouse0) + button);
}

void Input::BeginFrame() {
  down_.reset();
  up_.reset();
  buttonsDown_.clear();
  buttonsUp_.clear();
  accelerationEvents_.clear();
  inputString_.clear();
  mouseScrollDelta_ = Vector2();
  // Removal must come before the loop below. That loop turns postponed endings into Ended or
  // Canceled, and erasing afterwards would drop them before anyone could read them.
  std::erase_if(touches_, [](const TouchSlot& slot) { return IsOver(slot.touch.phase); });
  for (auto& slot : touches_) {
    // A finger that taps within frame 1 reports Began there, gets Ended here in frame 2, and is
    // erased in frame 3.
    slot.touch.phase = slot.endsNextFrame.value_or(TouchPhase::Stationary);
    slot.endsNextFrame.reset();
  }
}

void Input::SetKey(KeyCode key, bool held) {
  const auto slot = static_cast<int32_t>(key);
  // None is slot 0, a valid index, so without its own check it could be held and count in anyKey.
  if (key == KeyCode::None || slot < 0 || static_cast<size_t>(slot) >= kKeySlots) {
    throw std::out_of_range("Input: no such key code " + std::to_string(slot));
  }
  const auto index = static_cast<size_t>(slot);
  // A repeat leaves no transition. A press and release within one frame sets both down and up.
  if (held_.test(index) == held) return;
  held_.set(index, held);
  (held ? down_ : up_).set(index);
}

// Skips slots that are over or due to end, so a finger can come down again while its previous
// touch is still listed. The pointer holds only until touches_ gains or loses a slot.
Input::TouchSlot* Input::LiveTouch(int32_t fingerId) {
  const auto it = std::find_if(touches_.begin(), touches_.end(), [fingerId](const TouchSlot& slot) {
    return slot.touch.fingerId == fingerId && !IsOver(slot.touch.phase) && !slot.endsNextFrame;
  });
  return it == touches_.end() ? nullptr : &*it;
}

void Input::BeginTouch(int32_t fingerId, Vector2 position) {
  if (LiveTouch(fingerId) != nullptr) {
    throw std::logic_error("Input: finger " + std::to_string(fingerId) + " is already down");
  }
  touches_.push_back(TouchSlot{Touch{fingerId, position, TouchPhase::Began}, std::nullopt});
}

void Input::MoveTouch(int32_t fingerId, Vector2 position) {
  TouchSlot* slot = LiveTouch(fingerId);
  if (slot == nullptr) throw std::logic_error("Input: finger " + std::to_string(fingerId) + " is not down");
  slot->touch.position = position;
  // A finger that came down this frame still reports Began, so the press is not missed.
  if (slot->touch.phase != TouchPhase::Began) slot->touch.phase = TouchPhase::Moved;
}

void Input::FinishTouch(int32_t fingerId, TouchPhase phase) {
  TouchSlot* slot = LiveTouch(fingerId);
  if (slot == nullptr) throw std::logic_error("Input: finger " + std::to_string(fingerId) + " is not down");
  if (slot->touch.phase == TouchPhase::Began) {
    // The phase stays Began for now; BeginFrame applies the stored one.
    slot->endsNextFrame = phase;
  } else {
    slot->touch.phase = phase;
  }
}

void Input::EndTouch(int32_t fingerId) { FinishTouch(fingerId, TouchPhase::Ended); }

void Input::CancelTouch(int32_t fingerId) { FinishTouch(fingerId, TouchPhase::Canceled); }

int32_t Input::touchCount() const {
  const auto count = static_cast<int32_t>(touches_.size());
  return multiTouchEnabled_ ? count : std::min(count, 1);
}

Touch Input::GetTouch(int32_t index) const {
  // The bound follows touchCount, so with multi-touch off index 1 throws even if a second finger
  // is down.
  if (index < 0 || index >= touchCount()) throw std::out_of_range("Index out of bounds.");
  return touches_[static_cast<size_t>(index)].touch;
}

float Input::GetAxis(std::string_view axisName) const { return AxisValue(axes_, axisName); }

void Input::SetAxis(std::string_view axisName, float value) { Write(axes_, axisName, value); }

float Input::GetAxisRaw(std::string_view axisName) const { return AxisValue(rawAxes_, axisName); }

void Input::SetAxisRaw(std::string_view axisName, float value) { Write(rawAxes_, axisName, value); }

void Input::ResetInputAxes() {
  // The names stay in the maps; only the values change.
  for (auto& [name, value] : axes_) value = 0;
  for (auto& [name, value] : rawAxes_) value = 0;
}

void Input::SetButton(std::string_view buttonName, bool held) {
  const bool was = buttonsHeld_.contains(buttonName);
  if (was == held) return;
  std::string name(buttonName);
  if (held) {
    buttonsHeld_.insert(name);
    // Moved last, after the held set has taken its own copy.
    buttonsDown_.insert(std::move(name));
  } else {
    buttonsHeld_.erase(name);
    buttonsUp_.insert(std::move(name));
  }
}

bool Input::GetButton(std::string_view buttonName) const { return buttonsHeld_.contains(buttonName); }
bool Input::GetButtonDown(std::string_view buttonName) const { return buttonsDown_.contains(buttonName); }
bool Input::GetButtonUp(std::string_view buttonName) const { return buttonsUp_.contains(buttonName); }

KeyCode Input::KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    // The letter 'c' gives 97 + 2 = 99. Capitals match nothing here and end in the throw.
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::A) + (c - 'a'));
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::Alpha0) + (c - '0'));
  }
  if (name == "space") return KeyCode::Space;
  if (name == "return" || name == "enter") return KeyCode::Return;
  if (name == "escape") return KeyCode::Escape;
  if (name == "mouse 0") return KeyCode::Mouse0;
  if (name == "mouse 1") return KeyCode::Mouse1;
  if (name == "mouse 2") return KeyCode::Mouse2;
  throw std::invalid_argument("Input Key named: " + std::string(name) + " is unknown");
}

}  // namespace engine
