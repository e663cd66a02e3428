#pragma once
// The publisher notice: shown only while visibility bit 31 of word 1 is set.

#include "engine/core/component.h"

class QuorbinLabel : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "QuorbinLabel"; }

 protected:
  void Start() override;
};
