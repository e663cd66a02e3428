#pragma once
// Slot-machine digits on a label: every character of the target's decimal text spins ("0" to "9" in
// turn, renewed on frames whose number is divisible by 3); after a delay the characters lock on the
// target one by one from the right, one every totalTime / n seconds, and one frame after the last lock
// the label shows the target and the component removes itself. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace widgets {
class Label;
}

class NumberTick3 final : public engine::WenkBehaviour {
 public:
  using Action = std::function<void()>;

  const char* TypeName() const override { return "NumberTick3"; }

  // The component on `go` (added when it has none) spins towards targetValue; a missing `go` does nothing.
  static void StartTick(const std::shared_ptr<engine::SceneObject>& go, int64_t targetValue, float delayTime,
                        float totalTime, Action onComplete);
  // value modulo 10 × index; 0 for index 0.
  static int64_t GetValueInIndex(int64_t value, int32_t index);
  // The number written with `length` ones (1, 11, 111, ...) in 32-bit arithmetic; 0 for a length below 1.
  static int32_t GetAddValue(int32_t length);

  Action onComplete;
  std::shared_ptr<widgets::Label> label;
  // Seconds over which the characters lock, and before the first may lock.
  float totalTime = 0;
  float delayTime = 0;
  // Characters locked so far, from the right.
  int32_t currentIndex = 0;
  // Game time since the start.
  float time = 0;
  std::vector<char> chars;
  std::vector<char> targetChars;

 protected:
  // Takes the label on its object; without one the component removes itself.
  void Awake() override;
  void Update() override;

 private:
  void Renew();
};
