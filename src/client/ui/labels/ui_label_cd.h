#pragma once
// A minutes-and-seconds countdown on the label of its own scene object ("02:05"): whole seconds come off
// as game time passes, and at zero the scene object deactivates itself. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"

namespace widgets {
class Label;
}

class UILabelCD final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "UILabelCD"; }

  // Sets the seconds left and restarts the fraction; activates the scene object for a value above 0 and
  // deactivates it otherwise; writes the text at once when there is a label.
  void UpdateView(int32_t _leftTime);
  // "{0:D2}:{1:D2}" of whole minutes (not capped at two digits) and the seconds left over.
  static std::string Text(int32_t seconds);

  std::shared_ptr<widgets::Label> lb;
  // Whole seconds left.
  int32_t leftTime = 0;
  // The part of a second not counted yet.
  float lostTime = 0;

 protected:
  void Start() override;
  void Update() override;
};
