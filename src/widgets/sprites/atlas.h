#pragma once
// An atlas: one texture and the named sprite rectangles cut from it. Rectangles are measured in pixels
// from the texture's top-left corner, as image editors show them; borders are the nine-slice margins.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/sprite_atlas.h"
#include "engine/core/object.h"

namespace engine {
class Texture2D;
}

namespace widgets {

class Atlas final : public engine::Object {
 public:
  Atlas(std::string name, std::shared_ptr<engine::Texture2D> texture, std::vector<engine::SpriteRect> sprites);
  // The engine's atlas asset with the texture it names; the atlas remembers the asset.
  static std::shared_ptr<Atlas> FromAsset(std::shared_ptr<const engine::SpriteAtlas> asset,
                                          std::shared_ptr<engine::Texture2D> texture);
  // The asset it was made from, null for an atlas made in code.
  const std::shared_ptr<const engine::SpriteAtlas>& asset() const { return asset_; }

  const char* TypeName() const override { return "GlivAtlas"; }

  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
  void set_texture(std::shared_ptr<engine::Texture2D> texture) { texture_ = std::move(texture); }
  // Null when there is no sprite of that name.
  const engine::SpriteRect* GetSprite(std::string_view name) const;
  const std::vector<engine::SpriteRect>& spriteList() const { return sprites_; }
  // Sprite names that contain `match` (all when it is empty), in atlas order.
  std::vector<std::string> GetListOfSprites(std::string_view match = {}) const;
  float pixelSize = 1;

 private:
  std::shared_ptr<engine::Texture2D> texture_;
  std::vector<engine::SpriteRect> sprites_;
  std::shared_ptr<const engine::SpriteAtlas> asset_;
};

}  // namespace widgets
