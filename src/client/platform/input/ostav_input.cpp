/*
 * Passes input queries and settings on to the input object of the current world, which In() looks
 * up afresh on every call, so a change of world takes effect with the next call. A few members do
 * more than forward: touches() collects the touches one by one, GetAccelerationEvent checks its
 * index, and the key queries by name translate the name first. Nothing is stored here, so two
 * calls are as consistent with each other as the engine's own state is between them.
 */
#include "client/platform/input/ostav_input.h"

#include <stdexcept>

#include "engine/core/world.h"

namespace {
// Returns a reference into the current world. Use it within the call and do not keep it, as it
// would still refer to the old input after a change of world.
engine::Input& In() { return engine::World::Current().input(); }
}  // namespace

engine::Vector3 OstavInput::acceleration() { return In().acceleration(); }
// Counts the same samples that GetAccelerationEvent indexes, so valid indices run from 0 to this
// value less one.
int32_t OstavInput::accelerationEventCount() { return static_cast<int32_t>(In().accelerationEvents().size()); }
std::vector<engine::AccelerationEvent> OstavInput::accelerationEvents() { return In().accelerationEvents(); }
bool OstavInput::anyKey() { return In().anyKey(); }
bool OstavInput::anyKeyDown() { return In().anyKeyDown(); }
engine::Compass OstavInput::compass() { return In().compass(); }
std::string OstavInput::compositionString() { return In().compositionString(); }
engine::DeviceOrientation OstavInput::deviceOrientation() { return In().deviceOrientation(); }
engine::Gyroscope OstavInput::gyro() { return In().gyro(); }
bool OstavInput::imeIsSelected() { return In().imeIsSelected(); }
std::string OstavInput::inputString() { return In().inputString(); }
bool OstavInput::isGyroAvailable() { return In().isGyroAvailable(); }
engine::Vector3 OstavInput::mousePosition() { return In().mousePosition(); }
bool OstavInput::mousePresent() { return In().mousePresent(); }
engine::Vector2 OstavInput::mouseScrollDelta() { return In().mouseScrollDelta(); }
bool OstavInput::stylusTouchSupported() { return In().stylusTouchSupported(); }
int32_t OstavInput::touchCount() { return In().touchCount(); }
bool OstavInput::touchPressureSupported() { return In().touchPressureSupported(); }
bool OstavInput::touchSupported() { return In().touchSupported(); }

// Builds a new list on each call. With a touchCount of 3 it asks for touches 0, 1 and 2 in that
// order; with no touches it returns an empty list.
std::vector<engine::Touch> OstavInput::touches() {
  std::vector<engine::Touch> all;
  // Read once, so the loop's bound stays fixed while the touches are fetched.
  const int32_t count = In().touchCount();
  for (int32_t i = 0; i < count; ++i) all.push_back(In().GetTouch(i));
  return all;
}

bool OstavInput::backButtonLeavesApp() { return In().backButtonLeavesApp(); }
// This and the other setters write to the current world's input; nothing here carries a setting
// over to another world.
void OstavInput::set_backButtonLeavesApp(bool value) { In().set_backButtonLeavesApp(value); }
bool OstavInput::compensateSensors() { return In().compensateSensors(); }
void OstavInput::set_compensateSensors(bool value) { In().set_compensateSensors(value); }
engine::Vector2 OstavInput::compositionCursorPos() { return In().compositionCursorPos(); }
void OstavInput::set_compositionCursorPos(engine::Vector2 value) { In().set_compositionCursorPos(value); }
bool OstavInput::eatKeyPressOnTextFieldFocus() { return In().eatKeyPressOnTextFieldFocus(); }
void OstavInput::set_eatKeyPressOnTextFieldFocus(bool value) { In().set_eatKeyPressOnTextFieldFocus(value); }
engine::IMECompositionMode OstavInput::imeCompositionMode() { return In().imeCompositionMode(); }
void OstavInput::set_imeCompositionMode(engine::IMECompositionMode value) { In().set_imeCompositionMode(value); }
bool OstavInput::multiTouchEnabled() { return In().multiTouchEnabled(); }
void OstavInput::set_multiTouchEnabled(bool value) { In().set_multiTouchEnabled(value); }
bool OstavInput::simulateMouseWithTouches() { return In().simulateMouseWithTouches(); }
void OstavInput::set_simulateMouseWithTouches(bool value) { In().set_simulateMouseWithTouches(value); }

engine::AccelerationEvent OstavInput::GetAccelerationEvent(int32_t index) {
  const auto& samples = In().accelerationEvents();
  // The sign is tested before the cast, as a negative index would turn into a huge unsigned value.
  // With two samples, 0 and 1 pass while -1 and 2 throw; with none, every index throws.
  if (index < 0 || static_cast<size_t>(index) >= samples.size()) throw std::out_of_range("Index out of bounds.");
  // Returned by value, so the caller's sample does not depend on the engine's list.
  return samples[static_cast<size_t>(index)];
}

float OstavInput::GetAxis(const std::string& axisName) { return In().GetAxis(axisName); }
float OstavInput::GetAxisRaw(const std::string& axisName) { return In().GetAxisRaw(axisName); }
bool OstavInput::GetButton(const std::string& buttonName) { return In().GetButton(buttonName); }
bool OstavInput::GetButtonDown(const std::string& buttonName) { return In().GetButtonDown(buttonName); }
bool OstavInput::GetButtonUp(const std::string& buttonName) { return In().GetButtonUp(buttonName); }
std::vector<std::string> OstavInput::GetJoystickNames() { return In().joystickNames(); }
bool OstavInput::GetKey(engine::KeyCode key) { return In().GetKey(key); }
// The name is turned into a key code first, then asked through the same GetKey as the overload
// above, so both give the same answer for the same key. What an unknown name does is up to
// KeyFromName.
bool OstavInput::GetKey(const std::string& name) { return In().GetKey(engine::Input::KeyFromName(name)); }
bool OstavInput::GetKeyDown(engine::KeyCode key) { return In().GetKeyDown(key); }
bool OstavInput::GetKeyDown(const std::string& name) { return In().GetKeyDown(engine::Input::KeyFromName(name)); }
bool OstavInput::GetKeyUp(engine::KeyCode key) { return In().GetKeyUp(key); }
bool OstavInput::GetKeyUp(const std::string& name) { return In().GetKeyUp(engine::Input::KeyFromName(name)); }
bool OstavInput::GetMouseButton(int32_t button) { return In().GetMouseButton(button); }
bool OstavInput::GetMouseButtonDown(int32_t button) { return In().GetMouseButtonDown(button); }
bool OstavInput::GetMouseButtonUp(int32_t button) { return In().GetMouseButtonUp(button); }
// Unlike GetAccelerationEvent, this leaves the index check to the engine's GetTouch.
engine::Touch OstavInput::GetTouch(int32_t index) { return In().GetTouch(index); }
// The name is not read and no world is needed, so this answers even where In() could not be used.
bool OstavInput::IsJoystickPreconfigured(const std::string&) { return false; }
// Acts on the world's shared input, so code that reads that input directly is affected too.
void OstavInput::ResetInputAxes() { In().ResetInputAxes(); }
