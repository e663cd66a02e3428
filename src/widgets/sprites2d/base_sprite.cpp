/*
 * Keeps the chosen sprite as an index into the collection and translates it to and from a name.
 */
#include "widgets/sprites2d/base_sprite.h"

#include "widgets/sprites/atlas.h"

namespace widgets::sprites2d {

std::string BaseSprite::spriteName() const {
  if (!collection_ || spriteId_ < 0 || spriteId_ >= static_cast<int32_t>(collection_->spriteList().size())) return {};
  return collection_->spriteList()[static_cast<size_t>(spriteId_)].name;
}

bool BaseSprite::SetSprite(const std::string& name) {
  if (!collection_) return false;
  const auto& list = collection_->spriteList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) {
      set_spriteId(static_cast<int32_t>(i));
      return true;
    }
  }
  return false;
}

void BaseSprite::set_spriteId(int32_t id) {
  if (id == spriteId_) return;
  spriteId_ = id;
  // Called after the new id is stored, so a listener reads the new sprite. The id is not checked
  // here; spriteName checks its range when reading.
  if (SpriteChanged) SpriteChanged(this);
}

}  // namespace widgets::sprites2d
