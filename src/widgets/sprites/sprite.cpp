/*
 * Connects a name in an atlas to the fill code of the base class. The entry is looked up again on
 * each use instead of being stored, so a new name or atlas takes effect at the next lookup.
 * GetSource converts the entry's pixel rectangle to texture coordinates and scales its sizes by
 * the atlas's pixelSize.
 */
#include "widgets/sprites/sprite.h"

#include <cmath>

#include "engine/assets/texture.h"
#include "widgets/core/panel.h"
#include "widgets/sprites/atlas.h"

namespace widgets {

void Sprite::set_atlas(std::shared_ptr<Atlas> atlas) {
  if (atlas_ == atlas) return;
  // Compared before the move below replaces the old atlas. Two atlases on one texture leave the
  // panel's order alone; gaining or losing an atlas counts as a texture change.
  const bool textureChanges = !atlas_ || !atlas || atlas_->texture() != atlas->texture();
  atlas_ = std::move(atlas);
  MarkAsChanged();
  if (textureChanges && panel() != nullptr) panel()->MarkOrderDirty();
}

void Sprite::set_spriteName(std::string name) {
  if (spriteName_ == name) return;
  spriteName_ = std::move(name);
  MarkAsChanged();
}

const engine::SpriteRect* Sprite::GetAtlasSprite() const { return atlas_ ? atlas_->GetSprite(spriteName_) : nullptr; }

std::shared_ptr<engine::Texture2D> Sprite::mainTexture() const { return atlas_ ? atlas_->texture() : nullptr; }

void Sprite::MakePixelPerfect() {
  Widget::MakePixelPerfect();
  const engine::SpriteRect* s = GetAtlasSprite();
  if (s == nullptr) return;
  // Sliced and tiled sprites keep their dimensions, as they are meant to fill other sizes. A width
  // of 33 at a pixelSize of 0.5 gives 16.5, rounded to 17.
  if (type() == Type::Simple || type() == Type::Filled) {
    const float px = atlas_->pixelSize;
    SetDimensions(static_cast<int32_t>(std::lround(s->width * px)), static_cast<int32_t>(std::lround(s->height * px)));
  }
}

bool Sprite::GetSource(Source& source) const {
  const engine::SpriteRect* s = GetAtlasSprite();
  const auto& texture = mainTexture();
  if (s == nullptr || !texture) return false;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  source.u0 = static_cast<float>(s->x) / tw;
  source.u1 = static_cast<float>(s->x + s->width) / tw;
  // Rectangles count rows from the top; texture coordinates from the bottom.
  source.v1 = 1.0f - static_cast<float>(s->y) / th;
  // For a texture 256 high, a sprite at y 64 with height 32 gets v1 = 0.75 and v0 = 0.625.
  source.v0 = 1.0f - static_cast<float>(s->y + s->height) / th;
  const float px = atlas_->pixelSize;
  source.pixelWidth = static_cast<float>(s->width) * px;
  source.pixelHeight = static_cast<float>(s->height) * px;
  source.left = static_cast<float>(s->borderLeft) * px;
  source.right = static_cast<float>(s->borderRight) * px;
  source.bottom = static_cast<float>(s->borderBottom) * px;
  source.top = static_cast<float>(s->borderTop) * px;
  return true;
}

}  // namespace widgets
