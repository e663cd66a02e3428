#pragma once
// The engine's input state of the current frame for the scripts: every member forwards to the current
// world's input at once, arguments and results unchanged, except `location` (no object) and
// IsJoystickPreconfigured (false). No state, no logic; nothing in the system calls it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input.h"

class OstavInput {
 public:
  // --- Read-only.
  static engine::Vector3 acceleration();
  static int32_t accelerationEventCount();
  static std::vector<engine::AccelerationEvent> accelerationEvents();
  static bool anyKey();
  static bool anyKeyDown();
  static engine::Compass compass();
  static std::string compositionString();
  static engine::DeviceOrientation deviceOrientation();
  static engine::Gyroscope gyro();
  static bool imeIsSelected();
  static std::string inputString();
  static bool isGyroAvailable();
  // The location service is not offered: always no object.
  static std::shared_ptr<void> location() { return nullptr; }
  static engine::Vector3 mousePosition();
  static bool mousePresent();
  static engine::Vector2 mouseScrollDelta();
  static bool stylusTouchSupported();
  static int32_t touchCount();
  static std::vector<engine::Touch> touches();
  static bool touchPressureSupported();
  static bool touchSupported();

  // --- Read-write.
  static bool backButtonLeavesApp();
  static void set_backButtonLeavesApp(bool value);
  static bool compensateSensors();
  static void set_compensateSensors(bool value);
  static engine::Vector2 compositionCursorPos();
  static void set_compositionCursorPos(engine::Vector2 value);
  static bool eatKeyPressOnTextFieldFocus();
  static void set_eatKeyPressOnTextFieldFocus(bool value);
  static engine::IMECompositionMode imeCompositionMode();
  static void set_imeCompositionMode(engine::IMECompositionMode value);
  static bool multiTouchEnabled();
  static void set_multiTouchEnabled(bool value);
  static bool simulateMouseWithTouches();
  static void set_simulateMouseWithTouches(bool value);

  // --- Operations. An index outside the frame's samples or touches throws std::out_of_range.
  static engine::AccelerationEvent GetAccelerationEvent(int32_t index);
  static float GetAxis(const std::string& axisName);
  static float GetAxisRaw(const std::string& axisName);
  static bool GetButton(const std::string& buttonName);
  static bool GetButtonDown(const std::string& buttonName);
  static bool GetButtonUp(const std::string& buttonName);
  static std::vector<std::string> GetJoystickNames();
  static bool GetKey(engine::KeyCode key);
  static bool GetKey(const std::string& name);
  static bool GetKeyDown(engine::KeyCode key);
  static bool GetKeyDown(const std::string& name);
  static bool GetKeyUp(engine::KeyCode key);
  static bool GetKeyUp(const std::string& name);
  static bool GetMouseButton(int32_t button);
  static bool GetMouseButtonDown(int32_t button);
  static bool GetMouseButtonUp(int32_t button);
  static engine::Touch GetTouch(int32_t index);
  // Always false.
  static bool IsJoystickPreconfigured(const std::string& joystickName);
  static void ResetInputAxes();
};
