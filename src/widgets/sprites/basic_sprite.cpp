/*
 * Turns a picture and its settings into textured quads on the widget's rectangle. OnFill asks
 * GetSource for the picture, applies the flip to that local copy and hands it to the fill method
 * of the current type. The setters store a value and call MarkAsChanged, and do neither when the
 * value is already set. The minimum sizes read the same source, so they follow the same borders as
 * the drawing.
 */
#include "widgets/sprites/basic_sprite.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace widgets {

engine::Color32 VertexColor(engine::Color color) {
  color.a = 1;
  return engine::Color32::From(color);
}

void BasicSprite::set_type(Type value) {
  if (type_ == value) return;
  type_ = value;
  MarkAsChanged();
}

void BasicSprite::set_flip(Flip value) {
  if (flip_ == value) return;
  flip_ = value;
  MarkAsChanged();
}

void BasicSprite::set_fillCenter(bool value) {
  if (fillCenter_ == value) return;
  fillCenter_ = value;
  MarkAsChanged();
}

void BasicSprite::set_fillDirection(FillDirection value) {
  if (fillDirection_ == value) return;
  fillDirection_ = value;
  MarkAsChanged();
}

void BasicSprite::set_fillAmount(float value) {
  // Clamped before the comparison, so setting 1.5 on a full sprite counts as no change.
  value = std::clamp(value, 0.0f, 1.0f);
  if (fillAmount_ == value) return;
  fillAmount_ = value;
  MarkAsChanged();
}

void BasicSprite::set_invert(bool value) {
  if (invert_ == value) return;
  invert_ = value;
  MarkAsChanged();
}

int32_t BasicSprite::minWidth() const {
  Source s;
  // Borders count only when sliced, where they keep their size: 10.4 and 10.2 sum to 20.6 and ask
  // for at least 21. Without a picture the widget's own minimum holds.
  if (type_ == Type::Sliced && GetSource(s)) {
    return std::max(Widget::minWidth(), static_cast<int32_t>(std::lround(s.left + s.right)));
  }
  return Widget::minWidth();
}

int32_t BasicSprite::minHeight() const {
  Source s;
  if (type_ == Type::Sliced && GetSource(s)) {
    return std::max(Widget::minHeight(), static_cast<int32_t>(std::lround(s.bottom + s.top)));
  }
  return Widget::minHeight();
}

void BasicSprite::OnFill(Geometry& out) {
  Source s;
  if (!GetSource(s)) return;
  // Swapping the texture edges mirrors the picture; the borders must swap with them, or the slices
  // would be cut on the wrong side. The fill methods then need no flip logic.
  if (flip_ == Flip::Horizontally || flip_ == Flip::Both) {
    std::swap(s.u0, s.u1);
    std::swap(s.left, s.right);
  }
  if (flip_ == Flip::Vertically || flip_ == Flip::Both) {
    std::swap(s.v0, s.v1);
    std::swap(s.bottom, s.top);
  }
  const engine::Color32 c = VertexColor(color_);
  switch (type_) {
    case Type::Simple: FillSimple(out, s, c); break;
    case Type::Sliced: FillSliced(out, s, c); break;
    case Type::Tiled: FillTiled(out, s, c); break;
    case Type::Filled: FillFilled(out, s, c); break;
  }
}

void BasicSprite::FillSimple(Geometry& out, const Source& s, engine::Color32 c) const {
  const auto d = drawingDimensions();
  const auto r = drawRegion();
  // The drawn region takes the matching part of the picture.
  const float u0 = s.u0 + (s.u1 - s.u0) * r[0], u1 = s.u0 + (s.u1 - s.u0) * r[2];
  const float v0 = s.v0 + (s.v1 - s.v0) * r[1], v1 = s.v0 + (s.v1 - s.v0) * r[3];
  out.AddQuad(d[0], d[1], d[2], d[3], u0, v0, u1, v1, c, c);
}

void BasicSprite::FillSliced(Geometry& out, const Source& s, engine::Color32 c) const {
  if (s.left + s.right + s.bottom + s.top <= 0 || s.pixelWidth <= 0 || s.pixelHeight <= 0) {
    FillSimple(out, s, c);
    return;
  }
  const auto d = drawingDimensions();
  const float xs[4] = {d[0], d[0] + s.left, d[2] - s.right, d[2]};
  const float ys[4] = {d[1], d[1] + s.bottom, d[3] - s.top, d[3]};
  // Texture units per pixel turn borders into cuts. For a picture 50 wide with u from 0 to 1, du
  // is 0.02, so borders of 10 left and 20 right cut at u 0.2 and 0.6. When flipped, du is negative
  // and the cuts run downwards.
  const float du = (s.u1 - s.u0) / s.pixelWidth, dv = (s.v1 - s.v0) / s.pixelHeight;
  const float us[4] = {s.u0, s.u0 + s.left * du, s.u1 - s.right * du, s.u1};
  const float vs[4] = {s.v0, s.v0 + s.bottom * dv, s.v1 - s.top * dv, s.v1};
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (x == 1 && y == 1 && !fillCenter_) continue;
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
      out.AddQuad(xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1], c, c);
    }
  }
}

void BasicSprite::FillTiled(Geometry& out, const Source& s, engine::Color32 c) const {
  if (s.pixelWidth < 1 || s.pixelHeight < 1) return;
  const auto d = drawingDimensions();
  // Bounded so that a tiny tile on a huge widget cannot flood the vertex buffers.
  constexpr int kMaxTiles = 4096;
  int tiles = 0;
  for (float y = d[1]; y < d[3] && tiles < kMaxTiles; y += s.pixelHeight) {
    const float y1 = std::min(y + s.pixelHeight, d[3]);
    const float v1 = s.v0 + (s.v1 - s.v0) * ((y1 - y) / s.pixelHeight);
    for (float x = d[0]; x < d[2] && tiles < kMaxTiles; x += s.pixelWidth, ++tiles) {
      const float x1 = std::min(x + s.pixelWidth, d[2]);
      // The last column may be cut: with tiles 50 wide on a width of 120, the third is 20 wide and
      // takes 0.4 of the u range.
      const float u1 = s.u0 + (s.u1 - s.u0) * ((x1 - x) / s.pixelWidth);
      out.AddQuad(x, y, x1, y1, s.u0, s.v0, u1, v1, c, c);
    }
  }
}

void BasicSprite::FillFilled(Geometry& out, const Source& s, engine::Color32 c) const {
  if (fillAmount_ <= 0) return;
  auto d = drawingDimensions();
  float u0 = s.u0, u1 = s.u1, v0 = s.v0, v1 = s.v1;
  if (fillDirection_ == FillDirection::Horizontal) {
    // A width of 200 at 0.25 gives a quad 50 wide, at the left edge or, when inverted, from 150 to
    // the right edge. The texture is cut by the same share, so the picture is uncovered, not
    // squeezed.
    const float w = (d[2] - d[0]) * fillAmount_, du = (u1 - u0) * fillAmount_;
    if (invert_) {
      d[0] = d[2] - w;
      u0 = u1 - du;
    } else {
      d[2] = d[0] + w;
      u1 = u0 + du;
    }
  } else {
    const float h = (d[3] - d[1]) * fillAmount_, dv = (v1 - v0) * fillAmount_;
    if (invert_) {
      d[1] = d[3] - h;
      v0 = v1 - dv;
    } else {
      d[3] = d[1] + h;
      v1 = v0 + dv;
    }
  }
  out.AddQuad(d[0], d[1], d[2], d[3], u0, v0, u1, v1, c, c);
}

}  // namespace widgets
