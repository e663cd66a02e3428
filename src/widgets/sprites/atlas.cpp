/*
 * Holds a texture with its named sprite rectangles and answers lookups by name or by part of a
 * name.
 */
#include "widgets/sprites/atlas.h"

#include "engine/assets/texture.h"

namespace widgets {

Atlas::Atlas(std::string name, std::shared_ptr<engine::Texture2D> texture, std::vector<engine::SpriteRect> sprites)
    : engine::Object(std::move(name)), texture_(std::move(texture)), sprites_(std::move(sprites)) {}

// The asset is moved into the atlas last, since its name and sprites are read first.
std::shared_ptr<Atlas> Atlas::FromAsset(std::shared_ptr<const engine::SpriteAtlas> asset,
                                        std::shared_ptr<engine::Texture2D> texture) {
  auto atlas = std::make_shared<Atlas>(asset->name(), std::move(texture), asset->sprites());
  atlas->asset_ = std::move(asset);
  return atlas;
}

// The first of several equal names wins. The pointer leads into sprites_, so it must not outlive
// the atlas.
const engine::SpriteRect* Atlas::GetSprite(std::string_view name) const {
  for (const auto& sprite : sprites_) {
    if (sprite.name == name) return &sprite;
  }
  return nullptr;
}

std::vector<std::string> Atlas::GetListOfSprites(std::string_view match) const {
  std::vector<std::string> names;
  for (const auto& sprite : sprites_) {
    // The match is case-sensitive and may sit anywhere in the name.
    if (match.empty() || sprite.name.find(match) != std::string::npos) names.push_back(sprite.name);
  }
  return names;
}

}  // namespace widgets
