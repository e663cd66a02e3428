#pragma once
// A sprite widget: one named sprite of an atlas.

#include <memory>
#include <string>

#include "widgets/sprites/basic_sprite.h"

namespace engine {
struct SpriteRect;
}

namespace widgets {

class Atlas;

class Sprite : public BasicSprite {
 public:
  const char* TypeName() const override { return "GlivSprite"; }

  const std::shared_ptr<Atlas>& atlas() const { return atlas_; }
  void set_atlas(std::shared_ptr<Atlas> atlas);
  const std::string& spriteName() const { return spriteName_; }
  void set_spriteName(std::string name);
  // The atlas entry of the current name; null when the atlas has none.
  const engine::SpriteRect* GetAtlasSprite() const;
  bool isValid() const { return GetAtlasSprite() != nullptr; }

  std::shared_ptr<engine::Texture2D> mainTexture() const override;
  // The widget takes the sprite's own size in pixels.
  void MakePixelPerfect() override;

 protected:
  bool GetSource(Source& source) const override;

 private:
  std::shared_ptr<Atlas> atlas_;
  std::string spriteName_;
};

}  // namespace widgets
