#pragma once
// Rolling numbers on a label: the text counts from one value to another over a time, or shows random
// numbers until it settles on its target. NumberTick decorates the number with a prefix, an "x" and a
// suffix; NumberTick2 writes the number alone. Time counts every frame; the text is rebuilt only on
// frames whose number is divisible by 3. After the end the component stays, disabled, for the next start.
// Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"

namespace widgets {
class Label;
}

// What both rolling numbers share: the timing, the modes and the per-frame step; the texts are theirs.
class RollingNumberBase : public engine::WenkBehaviour {
 public:
  using Action = std::function<void()>;
  using GameObjectPtr = std::shared_ptr<engine::SceneObject>;

  const char* TypeName() const override { return "RollingNumberBase"; }

  int64_t from = 0;
  int64_t to = 0;
  float duration = 0;
  float dTime = 0;
  float randomTickTime = 0;
  // An animation was started; the component disables itself at the end instead of clearing it.
  bool startTick = false;
  Action onComplete;
  // The label on the same scene object, taken at creation.
  std::shared_ptr<widgets::Label> label;
  bool randomNumber = false;
  int64_t randomMin = 0;
  int64_t randomMax = 0;

  // The share of the animation done: elapsed over duration, and 1 for a duration that is not above 0.
  float Progress() const;
  // from + t × (to − from) in single precision, cut toward zero.
  int64_t RollingValue(float t) const;

 protected:
  void Awake() override;
  void Update() override;
  // Rolling from `from` to `to`; random numbers in [randomMin, randomMax] until `to`.
  void BeginRolling(int64_t _from, int64_t _to, float _duration, Action _onComplete);
  void BeginRandom(int64_t _to, int64_t _randomMin, int64_t _randomMax, float _duration, Action _onComplete);

  // The texts, written into `text` (emptied before each call).
  virtual void FinalText(std::string& text) const = 0;
  virtual void RandomText(std::string& text, int64_t number) const = 0;
  virtual void RollingText(std::string& text, int64_t value) const = 0;

  // Reused for every text.
  std::string sbContent;

 private:
  void Restart();
  engine::Random random_;
};

class NumberTick final : public RollingNumberBase {
 public:
  const char* TypeName() const override { return "NumberTick"; }

  // The starts the scripts reach through the helper library: the component on `go` (added when it has
  // none) rolls; a missing `go` does nothing. Each resets the elapsed time and enables the component.
  static void StartTick(const GameObjectPtr& go, int64_t _from, int64_t _to, float _duration, Action _onComplete,
                        std::optional<std::string> _containWenzi, bool _containX);
  static void StartTickRandomNumber(const GameObjectPtr& go, int64_t _to, int64_t _randomMin, int64_t _randomMax,
                                    float _duration, Action _onComplete, std::optional<std::string> _containWenzi,
                                    bool _containX);
  static void StartTickWithSuffWenZi(const GameObjectPtr& go, int64_t _from, int64_t _to, float _duration,
                                     Action _onComplete, std::optional<std::string> _containWenzi,
                                     std::optional<std::string> suffWenzi, bool _containX);
  // The same on this component.
  void StartTick(int64_t _from, int64_t _to, float _duration, Action _onComplete,
                 std::optional<std::string> _containWenzi, bool _containX);
  void StartTick(int64_t _to, int64_t _randomMin, int64_t _randomMax, float _duration, Action _onComplete,
                 std::optional<std::string> _containWenzi, bool _containX);
  void _StartTickWithSuffWenZi(int64_t _from, int64_t _to, float _duration, Action _onComplete,
                               std::optional<std::string> _containWenzi, std::optional<std::string> suffWenzi,
                               bool _containX);
  // The final text (prefix, grouped target, suffix; no "x"), without ending the animation or calling back.
  void EndTick();

  bool containX = false;
  std::optional<std::string> containWenzi;
  // Set only by the suffix start; later starts keep it.
  std::optional<std::string> _SuffWenZi;

 protected:
  void FinalText(std::string& text) const override;
  void RandomText(std::string& text, int64_t number) const override;
  void RollingText(std::string& text, int64_t value) const override;

 private:
  void Decorate(std::optional<std::string> _containWenzi, bool _containX);
};

class NumberTick2 final : public RollingNumberBase {
 public:
  const char* TypeName() const override { return "NumberTick2"; }

  static void StartTick(const GameObjectPtr& go, int64_t _from, int64_t _to, float _duration, Action _onComplete);
  static void StartTickRandomNumber(const GameObjectPtr& go, int64_t _to, int64_t _randomMin, int64_t _randomMax,
                                    float _duration, Action _onComplete);
  void StartTick(int64_t _from, int64_t _to, float _duration, Action _onComplete);
  void StartTick(int64_t _to, int64_t _randomMin, int64_t _randomMax, float _duration, Action _onComplete);

 protected:
  void FinalText(std::string& text) const override;
  void RandomText(std::string& text, int64_t number) const override;
  void RollingText(std::string& text, int64_t value) const override;
};
