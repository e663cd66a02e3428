#pragma once
// Reveals a label's text a character at a time, `charsPerSecond` of game time, then runs onFinished.
// Markup is shown whole, never cut in half.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "widgets/core/event_delegate.h"

namespace widgets {

class Label;

class Typewriter final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "GlivTypewriter"; }

  int32_t charsPerSecond = 20;
  EventDelegateList onFinished;
  static Typewriter* current();

  bool isActive() const { return active_; }
  // Starts over with the label's present text.
  void ResetToBeginning();
  // Shows the whole text at once.
  void Finish();

 protected:
  void OnEnable() override { ResetToBeginning(); }
  void Update() override;

 private:
  Label* label() const;
  std::string full_;
  size_t shown_ = 0;  // bytes of full_ shown
  float carry_ = 0;
  bool active_ = false;
};

}  // namespace widgets
