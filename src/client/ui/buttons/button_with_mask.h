#pragma once
// A marker on a button with the kind of mask it carries; nothing reads it.

#include <cstdint>

#include "engine/core/component.h"

class ButtonWithMask final : public engine::WenkBehaviour {
 public:
  enum class Type : int32_t { Fill = 0, Mask = 1 };

  const char* TypeName() const override { return "ButtonWithMask"; }

  Type Masktype = Type::Fill;
};
