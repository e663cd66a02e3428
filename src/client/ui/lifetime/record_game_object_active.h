#pragma once
// A marker placed on scene objects: no fields, no behaviour.

#include "engine/core/component.h"

class RecordGameObjectActive final : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "RecordGameObjectActive"; }
};
