#pragma once
// The simulated input state. Tests and the player press and release keys and buttons, move the pointer,
// touch, scroll, type, set axes and sensor readings; the scripts read it. "Down" and "up" hold for the frame in which they happened: the world
// calls BeginFrame() at the start of every frame, which clears them and ages the touches. Main thread.

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// The engine's key numbering: printable keys by their ASCII code, mouse buttons from 323.
enum class KeyCode : int32_t {
  None = 0,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Mouse0 = 323, Mouse1, Mouse2,
};

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int32_t fingerId = 0;
  Vector2 position;
  TouchPhase phase = TouchPhase::Began;
};

// One acceleration sample and the time it covers.
struct AccelerationEvent {
  Vector3 acceleration;
  float deltaTime = 0;
};

struct Compass {
  bool enabled = false;
  float magneticHeading = 0;
  float trueHeading = 0;
  float headingAccuracy = 0;
  Vector3 rawVector;
  double timestamp = 0;
};

struct Gyroscope {
  bool enabled = false;
  Vector3 rotationRate;
  Vector3 rotationRateUnbiased;
  Vector3 gravity;
  Vector3 userAcceleration;
  Quaternion attitude;
  float updateInterval = 0;
};

enum class DeviceOrientation : int32_t {
  Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, FaceUp = 5, FaceDown = 6,
};

enum class IMECompositionMode : int32_t { Auto = 0, On = 1, Off = 2 };

class Input {
 public:
  static constexpr int32_t kMouseButtons = 3;

  // Start of a frame: forgets this frame's downs and ups; touches that began or moved become
  // stationary, ended and canceled ones are gone.
  void BeginFrame();

  // Holding or releasing a key; pressing a held key (or releasing a free one) changes nothing.
  void SetKey(KeyCode key, bool held);
  bool GetKey(KeyCode key) const { return Test(held_, key); }
  bool GetKeyDown(KeyCode key) const { return Test(down_, key); }
  bool GetKeyUp(KeyCode key) const { return Test(up_, key); }
  // Some key or mouse button is held.
  bool anyKey() const { return held_.any(); }

  // Buttons 0-2 are the keys Mouse0-Mouse2; any other index throws std::out_of_range.
  void SetMouseButton(int32_t button, bool held) { SetKey(MouseKey(button), held); }
  bool GetMouseButton(int32_t button) const { return GetKey(MouseKey(button)); }
  bool GetMouseButtonDown(int32_t button) const { return GetKeyDown(MouseKey(button)); }
  bool GetMouseButtonUp(int32_t button) const { return GetKeyUp(MouseKey(button)); }
  Vector3 mousePosition() const { return mousePosition_; }
  void set_mousePosition(Vector3 position) { mousePosition_ = position; }

  // Touch simulation by finger. Beginning a finger that is already down, or moving or ending one that is
  // not, throws std::logic_error: that is a broken test script, not a state the device can be in.
  // A finger lifted in the frame it came down reports Began now and Ended in the next frame, so a quick
  // tap is never lost.
  void BeginTouch(int32_t fingerId, Vector2 position);
  void MoveTouch(int32_t fingerId, Vector2 position);
  void EndTouch(int32_t fingerId);
  void CancelTouch(int32_t fingerId);

  // With multi-touch off only the first finger is reported.
  int32_t touchCount() const;
  // Index in [0, touchCount()); otherwise throws std::out_of_range.
  Touch GetTouch(int32_t index) const;
  bool multiTouchEnabled() const { return multiTouchEnabled_; }
  void set_multiTouchEnabled(bool enabled) { multiTouchEnabled_ = enabled; }

  // An axis nobody set reads 0. The smoothed and the raw value are set apart.
  float GetAxis(std::string_view axisName) const;
  void SetAxis(std::string_view axisName, float value);
  float GetAxisRaw(std::string_view axisName) const;
  void SetAxisRaw(std::string_view axisName, float value);
  // Every axis back to 0.
  void ResetInputAxes();

  // Named virtual buttons ("Fire1"); like keys, down and up hold for one frame.
  void SetButton(std::string_view buttonName, bool held);
  bool GetButton(std::string_view buttonName) const;
  bool GetButtonDown(std::string_view buttonName) const;
  bool GetButtonUp(std::string_view buttonName) const;

  // A key by its name ("a", "5", "space", "return", "escape", "mouse 0"); an unknown name throws
  // std::invalid_argument.
  static KeyCode KeyFromName(std::string_view name);

  // Some key or button went down this frame.
  bool anyKeyDown() const { return down_.any() || !buttonsDown_.empty(); }

  // --- Motion sensors. Acceleration samples are those since the last frame.
  Vector3 acceleration() const { return acceleration_; }
  void set_acceleration(Vector3 value) { acceleration_ = value; }
  const std::vector<AccelerationEvent>& accelerationEvents() const { return accelerationEvents_; }
  void AddAccelerationEvent(AccelerationEvent sample) { accelerationEvents_.push_back(sample); }
  const Compass& compass() const { return compass_; }
  void set_compass(const Compass& compass) { compass_ = compass; }
  const Gyroscope& gyro() const { return gyro_; }
  void set_gyro(const Gyroscope& gyro) { gyro_ = gyro; }
  bool isGyroAvailable() const { return isGyroAvailable_; }
  void set_isGyroAvailable(bool available) { isGyroAvailable_ = available; }
  DeviceOrientation deviceOrientation() const { return deviceOrientation_; }
  void set_deviceOrientation(DeviceOrientation orientation) { deviceOrientation_ = orientation; }
  bool compensateSensors() const { return compensateSensors_; }
  void set_compensateSensors(bool compensate) { compensateSensors_ = compensate; }

  // --- Text input. The typed characters are those of this frame.
  const std::string& inputString() const { return inputString_; }
  void TypeText(std::string_view text) { inputString_ += text; }
  const std::string& compositionString() const { return compositionString_; }
  void set_compositionString(std::string text) { compositionString_ = std::move(text); }
  Vector2 compositionCursorPos() const { return compositionCursorPos_; }
  void set_compositionCursorPos(Vector2 position) { compositionCursorPos_ = position; }
  bool imeIsSelected() const { return imeIsSelected_; }
  void set_imeIsSelected(bool selected) { imeIsSelected_ = selected; }
  IMECompositionMode imeCompositionMode() const { return imeCompositionMode_; }
  void set_imeCompositionMode(IMECompositionMode mode) { imeCompositionMode_ = mode; }
  bool eatKeyPressOnTextFieldFocus() const { return eatKeyPressOnTextFieldFocus_; }
  void set_eatKeyPressOnTextFieldFocus(bool eat) { eatKeyPressOnTextFieldFocus_ = eat; }

  // --- Pointer and device capabilities. The scroll is this frame's.
  Vector2 mouseScrollDelta() const { return mouseScrollDelta_; }
  void Scroll(Vector2 delta) { mouseScrollDelta_ = mouseScrollDelta_ + delta; }
  bool mousePresent() const { return mousePresent_; }
  void set_mousePresent(bool present) { mousePresent_ = present; }
  bool touchSupported() const { return touchSupported_; }
  void set_touchSupported(bool supported) { touchSupported_ = supported; }
  bool touchPressureSupported() const { return touchPressureSupported_; }
  void set_touchPressureSupported(bool supported) { touchPressureSupported_ = supported; }
  bool stylusTouchSupported() const { return stylusTouchSupported_; }
  void set_stylusTouchSupported(bool supported) { stylusTouchSupported_ = supported; }
  bool simulateMouseWithTouches() const { return simulateMouseWithTouches_; }
  void set_simulateMouseWithTouches(bool simulate) { simulateMouseWithTouches_ = simulate; }
  bool backButtonLeavesApp() const { return backButtonLeavesApp_; }
  void set_backButtonLeavesApp(bool leaves) { backButtonLeavesApp_ = leaves; }
  const std::vector<std::string>& joystickNames() const { return joystickNames_; }
  void set_joystickNames(std::vector<std::string> names) { joystickNames_ = std::move(names); }

 private:
  static constexpr size_t kKeySlots = 512;

  static KeyCode MouseKey(int32_t button);
  static bool Test(const std::bitset<kKeySlots>& set, KeyCode key);
  struct TouchSlot {
    Touch touch;
    std::optional<TouchPhase> endsNextFrame;
  };

  TouchSlot* LiveTouch(int32_t fingerId);
  void FinishTouch(int32_t fingerId, TouchPhase phase);

  std::bitset<kKeySlots> held_;
  std::bitset<kKeySlots> down_;
  std::bitset<kKeySlots> up_;
  Vector3 mousePosition_;
  std::vector<TouchSlot> touches_;  // in the order the fingers came down
  bool multiTouchEnabled_ = true;
  std::map<std::string, float, std::less<>> axes_;
  std::map<std::string, float, std::less<>> rawAxes_;
  std::set<std::string, std::less<>> buttonsHeld_;
  std::set<std::string, std::less<>> buttonsDown_;
  std::set<std::string, std::less<>> buttonsUp_;

  Vector3 acceleration_;
  std::vector<AccelerationEvent> accelerationEvents_;
  Compass compass_;
  Gyroscope gyro_;
  bool isGyroAvailable_ = false;
  DeviceOrientation deviceOrientation_ = DeviceOrientation::Unknown;
  bool compensateSensors_ = true;
  std::string inputString_;
  std::string compositionString_;
  Vector2 compositionCursorPos_;
  bool imeIsSelected_ = false;
  IMECompositionMode imeCompositionMode_ = IMECompositionMode::Auto;
  bool eatKeyPressOnTextFieldFocus_ = true;
  Vector2 mouseScrollDelta_;
  bool mousePresent_ = true;
  bool touchSupported_ = false;
  bool touchPressureSupported_ = false;
  bool stylusTouchSupported_ = false;
  bool simulateMouseWithTouches_ = true;
  bool backButtonLeavesApp_ = false;
  std::vector<std::string> joystickNames_;
};

}  // namespace engine
