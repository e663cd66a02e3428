#pragma once
// The 2D sprite toolkit's sprites: a sprite of a collection (an atlas) drawn in the scene with a colour and
// a scale. The scene itself is not drawn here; the sprite is state that its animator and the scripts set.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace widgets {

class Atlas;

namespace sprites2d {

class BaseSprite : public engine::WenkBehaviour {
 public:
  const char* TypeName() const override { return "ZeltBaseSprite"; }

  engine::Color color() const { return color_; }
  void set_color(engine::Color c) { color_ = c; }
  engine::Vector3 scale() const { return scale_; }
  void set_scale(engine::Vector3 s) { scale_ = s; }

  const std::shared_ptr<Atlas>& collection() const { return collection_; }
  void set_collection(std::shared_ptr<Atlas> atlas) { collection_ = std::move(atlas); }
  // The sprite by its index in the collection; -1 when none is set.
  int32_t spriteId() const { return spriteId_; }
  void set_spriteId(int32_t id);
  // The current sprite's name; empty when none is set or the id is outside the collection.
  std::string spriteName() const;
  // Selects by name; false (nothing changed) when the collection has no such sprite.
  bool SetSprite(const std::string& name);
  // Called after the sprite changed.
  std::function<void(BaseSprite*)> SpriteChanged;

 private:
  engine::Color color_ = engine::Color::white();
  engine::Vector3 scale_ = engine::Vector3::one();
  std::shared_ptr<Atlas> collection_;
  int32_t spriteId_ = -1;
};

class Sprite2D final : public BaseSprite {
 public:
  const char* TypeName() const override { return "ZeltSprite"; }
};

}  // namespace sprites2d
}  // namespace widgets
