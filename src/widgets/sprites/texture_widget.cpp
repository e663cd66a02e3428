/*
 * Feeds a texture, or a part of it, to the fill code of the base class. The UV rectangle already
 * counts from the bottom, so GetSource passes it on without turning rows over, and the borders go
 * through unscaled.
 */
#include "widgets/sprites/texture_widget.h"

#include <cmath>

#include "engine/assets/texture.h"
#include "widgets/core/panel.h"

namespace widgets {

void TextureWidget::set_mainTexture(std::shared_ptr<engine::Texture2D> texture) {
  if (texture_ == texture) return;
  texture_ = std::move(texture);
  MarkAsChanged();
  if (panel() != nullptr) panel()->MarkOrderDirty();
}

void TextureWidget::set_uvRect(engine::Rect rect) {
  if (uvRect_ == rect) return;
  uvRect_ = rect;
  MarkAsChanged();
}

void TextureWidget::set_border(float left, float bottom, float right, float top) {
  border_[0] = left;
  border_[1] = bottom;
  border_[2] = right;
  border_[3] = top;
  // There is no comparison with the old borders, so each call marks the widget as changed.
  MarkAsChanged();
}

void TextureWidget::MakePixelPerfect() {
  Widget::MakePixelPerfect();
  // A tiled widget keeps its size, since the size decides how many tiles show. Otherwise a texture
  // 256 wide with a UV width of 0.5 gives 128.
  if (!texture_ || type() == Type::Tiled) return;
  SetDimensions(static_cast<int32_t>(std::lround(texture_->width() * uvRect_.width)),
                static_cast<int32_t>(std::lround(texture_->height() * uvRect_.height)));
}

bool TextureWidget::GetSource(Source& source) const {
  if (!texture_) return false;
  source.u0 = uvRect_.x;
  source.v0 = uvRect_.y;
  source.u1 = uvRect_.x + uvRect_.width;
  source.v1 = uvRect_.y + uvRect_.height;
  source.pixelWidth = static_cast<float>(texture_->width()) * uvRect_.width;
  source.pixelHeight = static_cast<float>(texture_->height()) * uvRect_.height;
  source.left = border_[0];
  source.bottom = border_[1];
  source.right = border_[2];
  source.top = border_[3];
  return true;
}

}  // namespace widgets
