#pragma once
// Gives the legacy animations of its object and of its active children one shared random phase at start:
// every state of each is set to the same random time between 0 and 1 second. Main thread.

#include "engine/core/component.h"
#include "engine/core/random.h"

class RandAnim final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "RandAnim"; }

 protected:
  void Start() override;

 private:
  engine::Random random_;
};
