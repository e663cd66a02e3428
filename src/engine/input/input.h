#pragma once
// The simulated input state. Tests and the player press and release keys, move the pointer, touch and
// set axes; the scripts read it. "Down" and "up" hold for the frame in which they happened: the world
// calls BeginFrame() at the start of every frame, which clears them and ages the touches. Main thread.

#include <bitset>
#include <cstdint>
#include <map>
#include <optional>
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

  // An axis nobody set reads 0.
  float GetAxis(std::string_view axisName) const;
  void SetAxis(std::string_view axisName, float value);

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
};

}  // namespace engine
