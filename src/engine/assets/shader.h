#pragma once
// A shader is known by its name ("Unlit/Transparent Colored"); nothing is compiled.

#include <string>

#include "engine/core/object.h"

namespace engine {

class Shader final : public Object {
 public:
  explicit Shader(std::string name) : Object(std::move(name)) {}
  const char* TypeName() const override { return "Shader"; }
};

}  // namespace engine
