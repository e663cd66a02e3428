#pragma once
// An atlas: the texture it cuts and the named sprite rectangles (with nine-slice borders) on it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

struct SpriteRect {
  std::string name;
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t borderLeft = 0;
  int32_t borderBottom = 0;
  int32_t borderRight = 0;
  int32_t borderTop = 0;
};

class SpriteAtlas final : public Object {
 public:
  SpriteAtlas(std::string name, std::string textureName, std::vector<SpriteRect> sprites)
      : Object(std::move(name)), textureName_(std::move(textureName)), sprites_(std::move(sprites)) {}

  const char* TypeName() const override { return "SpriteAtlas"; }

  const std::string& textureName() const { return textureName_; }
  const std::vector<SpriteRect>& sprites() const { return sprites_; }
  // Null when the atlas has no sprite of that name.
  const SpriteRect* GetSprite(std::string_view name) const {
    for (const auto& sprite : sprites_) {
      if (sprite.name == name) return &sprite;
    }
    return nullptr;
  }

 private:
  std::string textureName_;
  std::vector<SpriteRect> sprites_;
};

}  // namespace engine
