#pragma once
// The base of every texture (2D textures and render targets): its size in pixels.

#include <cstdint>
#include <string>

#include "engine/core/object.h"

namespace engine {

class Texture : public Object {
 public:
  const char* TypeName() const override { return "Texture"; }
  virtual int32_t width() const = 0;
  virtual int32_t height() const = 0;

 protected:
  explicit Texture(std::string name) : Object(std::move(name)) {}
};

}  // namespace engine
