/*
 * Keeps a widget's size, colour and placement and turns them into panel-space vertices in stages
 * that are cached apart. Setters that change the look flag a refill, queue the widget with its
 * panel or mark the panel's order dirty, as the value requires. UpdateGeometry later refills the
 * local vertices if flagged, renews the matrix if the transform moved, and rewrites the panel
 * vertices with the final alpha. The enable, disable and destroy callbacks keep the link to the
 * panel in step; a null panel_ means the widget is outside any panel.
 */
#include "widgets/core/widget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "widgets/core/draw_call.h"
#include "widgets/core/panel.h"

namespace widgets {

Widget::~Widget() = default;

void Widget::set_color(engine::Color value) {
  if (color_ == value) return;
  const bool alphaOnly = color_.r == value.r && color_.g == value.g && color_.b == value.b;
  color_ = value;
  // An alpha change reaches the vertices through the final alpha without a refill.
  if (alphaOnly) {
    // With only alpha different, changed_ stays as it is: queueing is enough, since UpdateGeometry
    // compares the final alpha with lastAlpha_.
    NoteAlphaChanged();
    if (panel_ != nullptr) panel_->MarkWidgetChanged(this);
  } else {
    MarkGeometryChanged();
  }
}

void Widget::MarkGeometryChanged() {
  changed_ = true;
  if (panel_ != nullptr) panel_->MarkWidgetChanged(this);
}

void Widget::set_alpha(float value) {
  engine::Color c = color_;
  c.a = value;
  set_color(c);
}

void Widget::set_pivot(Pivot value) {
  if (pivot_ == value) return;
  pivot_ = value;
  MarkAsChanged();
}

void Widget::set_width(int32_t value) {
  const int32_t w = std::max(value, minWidth());
  int32_t h = height_;
  // The height follows the width: at a ratio of 2, a width of 101 gives lround(50.5) = 51. The
  // ratio must be positive because it divides here; set_height multiplies by it and needs no such
  // test.
  if (keepAspectRatio_ == AspectRatioSource::BasedOnWidth && aspectRatio_ > 0) {
    h = std::max(static_cast<int32_t>(std::lround(w / aspectRatio_)), minHeight());
  }
  SetDimensions(w, h);
}

void Widget::set_height(int32_t value) {
  const int32_t h = std::max(value, minHeight());
  int32_t w = width_;
  if (keepAspectRatio_ == AspectRatioSource::BasedOnHeight) {
    w = std::max(static_cast<int32_t>(std::lround(h * aspectRatio_)), minWidth());
  }
  SetDimensions(w, h);
}

// Raises both sides to their minimum before comparing, so asking twice for less than the minimum
// notifies at most once. The aspect ratio is not applied here.
void Widget::SetDimensions(int32_t w, int32_t h) {
  w = std::max(w, minWidth());
  h = std::max(h, minHeight());
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  NotifySizeChanged();
}

void Widget::NotifySizeChanged() {
  MarkAsChanged();
  if (onChange) onChange();
}

// Takes the ratio from the current size, 200 by 100 giving 2, and leaves the size alone. A zero
// height would divide by zero, so the old ratio stays.
void Widget::set_keepAspectRatio(AspectRatioSource source) {
  keepAspectRatio_ = source;
  if (source != AspectRatioSource::Free && height_ > 0) aspectRatio_ = static_cast<float>(width_) / height_;
}

void Widget::set_depth(int32_t value) {
  if (depth_ == value) return;
  depth_ = value;
  if (panel_ != nullptr) panel_->MarkOrderDirty();
}

// Panel depth 2 and widget depth 5 give 2005. The panel decides first as long as widget depths
// span less than 1000.
int32_t Widget::raycastDepth() const { return panel_ != nullptr ? panel_->depth() * 1000 + depth_ : depth_; }

void Widget::set_drawRegion(std::array<float, 4> region) {
  for (float& v : region) v = std::clamp(v, 0.0f, 1.0f);
  if (region == drawRegion_) return;
  drawRegion_ = region;
  MarkAsChanged();
}

void Widget::set_material(std::shared_ptr<engine::Material> material) {
  if (material_ == material) return;
  material_ = std::move(material);
  MarkAsChanged();
  if (panel_ != nullptr) panel_->MarkOrderDirty();
}

std::array<float, 4> Widget::localRect() const {
  const engine::Vector2 p = pivotOffset();
  const float x0 = -p.x * static_cast<float>(width_);
  const float y0 = -p.y * static_cast<float>(height_);
  return {x0, y0, x0 + static_cast<float>(width_), y0 + static_cast<float>(height_)};
}

std::array<float, 4> Widget::drawingDimensions() const {
  const auto r = localRect();
  const float w = r[2] - r[0], h = r[3] - r[1];
  return {r[0] + drawRegion_[0] * w, r[1] + drawRegion_[1] * h, r[0] + drawRegion_[2] * w, r[1] + drawRegion_[3] * h};
}

std::array<engine::Vector3, 4> Widget::localCorners() const {
  const auto r = localRect();
  return {engine::Vector3{r[0], r[1], 0}, {r[0], r[3], 0}, {r[2], r[3], 0}, {r[2], r[1], 0}};
}

std::array<engine::Vector3, 4> Widget::worldCorners() const {
  auto corners = localCorners();
  if (transform_ == nullptr) return corners;
  const engine::Matrix4x4 m = engine::LocalToWorld(*transform_);
  for (auto& c : corners) c = m.MultiplyPoint(c);
  return corners;
}

void Widget::MakePixelPerfect() {
  if (transform_ == nullptr) return;
  engine::Vector3 p = transform_->localPosition();
  p = {std::round(p.x), std::round(p.y), p.z};
  if (p != transform_->localPosition()) transform_->set_localPosition(p);
}

void Widget::MarkAsChanged() { MarkGeometryChanged(); }

Panel* Widget::FindPanel() const {
  auto owner = gameObject();
  return owner ? Panel::Find(*owner) : nullptr;
}

// Leaves the old panel before joining the new one, so that two panels do not list the widget at
// once. Nothing here writes panel_; that is left to AddWidget and RemoveWidget.
void Widget::AttachToPanel() {
  Panel* found = FindPanel();
  if (found == panel_) return;
  DetachFromPanel();
  if (found != nullptr) found->AddWidget(this);
}

void Widget::DetachFromPanel() {
  if (panel_ != nullptr) panel_->RemoveWidget(this);
}

void Widget::OnEnable() {
  LayoutRect::OnEnable();
  changed_ = true;
  lastAlpha_ = -1;
  AttachToPanel();
}

void Widget::OnDisable() {
  DetachFromPanel();
  LayoutRect::OnDisable();
}

void Widget::OnDestroy() {
  DetachFromPanel();
  LayoutRect::OnDestroy();
}

// Edges are in the space of localPosition, and sides is a bit set: 1 left, 2 bottom, 4 right, 8
// top. Opposite edges together stretch the widget; one edge alone moves it at its present size.
// With width 100, a pivot offset of 0.5 and left 20 alone, the edges become 20 and 120 and the
// position 70.
void Widget::OnAnchor(float left, float bottom, float right, float top, uint32_t sides) {
  if (transform_ == nullptr) return;
  const auto r = localRect();
  const engine::Vector3 pos = transform_->localPosition();
  float x0 = pos.x + r[0], x1 = pos.x + r[2], y0 = pos.y + r[1], y1 = pos.y + r[3];
  const float w = x1 - x0, h = y1 - y0;
  const bool l = (sides & 1u) != 0, b = (sides & 2u) != 0, rt = (sides & 4u) != 0, t = (sides & 8u) != 0;
  if (l && rt) {
    x0 = left;
    x1 = right;
  } else if (l) {
    x0 = left;
    x1 = left + w;
  } else if (rt) {
    x1 = right;
    x0 = right - w;
  }
  if (b && t) {
    y0 = bottom;
    y1 = top;
  } else if (b) {
    y0 = bottom;
    y1 = bottom + h;
  } else if (t) {
    y1 = top;
    y0 = top - h;
  }
  const int32_t newW = static_cast<int32_t>(std::lround(x1 - x0));
  const int32_t newH = static_cast<int32_t>(std::lround(y1 - y0));
  const engine::Vector2 p = pivotOffset();
  const engine::Vector3 newPos{x0 + p.x * static_cast<float>(newW), y0 + p.y * static_cast<float>(newH), pos.z};
  if (newPos != pos) transform_->set_localPosition(newPos);
  SetDimensions(newW, newH);
}

bool Widget::UpdateGeometry(int64_t frame, const engine::Matrix4x4& worldToPanel, bool clipChanged,
                            bool transformsQuiet) {
  const float finalAlpha = CalculateFinalAlpha(frame);
  const bool moved = !transformsQuiet && transform_ != nullptr && transform_->hasChanged();
  if (!changed_ && !moved && !clipChanged && finalAlpha == lastAlpha_) return false;

  if (changed_) {
    OnBeforeFill();
    localGeometry_.Clear();
    OnFill(localGeometry_);
    if (onPostFill) RunPostFill();
    changed_ = false;
  }
  if (moved) {
    localToPanel_ = worldToPanel * engine::LocalToWorld(*transform_);
    transform_->set_hasChanged(false);
  }
  panelGeometry_.vertices.resize(localGeometry_.vertices.size());
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  const float alphaScale = std::clamp(finalAlpha, 0.0f, 1.0f);
  for (size_t i = 0; i < localGeometry_.vertices.size(); ++i) {
    const Vertex& src = localGeometry_.vertices[i];
    Vertex& dst = panelGeometry_.vertices[i];
    dst.position = localToPanel_.MultiplyPoint(src.position);
    dst.uv = src.uv;
    dst.color = src.color;
    // Scaled from the untouched local alpha, so repeated fades do not compound: 255 at 0.5 gives
    // 127.5, rounded to 128.
    dst.color.a = static_cast<uint8_t>(std::lround(src.color.a * alphaScale));
    // The first vertex seeds the bounds; starting from zero would stretch the box to the panel's
    // origin.
    if (i == 0 || dst.position.x < minX) minX = dst.position.x;
    if (i == 0 || dst.position.y < minY) minY = dst.position.y;
    if (i == 0 || dst.position.x > maxX) maxX = dst.position.x;
    if (i == 0 || dst.position.y > maxY) maxY = dst.position.y;
  }
  lastAlpha_ = finalAlpha;
  visible_ = finalAlpha > 0.001f && !panelGeometry_.empty() && panel_ != nullptr &&
             panel_->IsVisible(minX, minY, maxX, maxY);
  return true;
}

void Widget::PrefetchForPass() const {
  // The widget's own members and the first of a derived class's (a sprite's atlas and name, read by its
  // fill); lines of 64 bytes.
  constexpr size_t kLine = 64;
  constexpr size_t kBytes = sizeof(Widget) + 2 * kLine;
  const char* begin = reinterpret_cast<const char*>(this);
  // The range runs two lines past a plain Widget, which a prefetch hint tolerates because it does
  // not fault on a bad address.
  for (size_t offset = 0; offset < kBytes; offset += kLine) __builtin_prefetch(begin + offset);
}

void Widget::RunPostFill() {
  auto positions = std::make_shared<std::vector<engine::Vector3>>();
  auto uvs = std::make_shared<std::vector<engine::Vector2>>();
  auto colors = std::make_shared<std::vector<engine::Color>>();
  for (const Vertex& v : localGeometry_.vertices) {
    positions->push_back(v.position);
    uvs->push_back(v.uv);
    colors->push_back(v.color.ToColor());
  }
  // The listener gets copies in shared lists and may resize them; the result is copied back right
  // after, so later edits to a kept list have no effect.
  onPostFill(this, 0, positions, uvs, colors);
  // The positions decide the count, 10 becoming 8. Shorter colour or coordinate lists leave the
  // remaining vertices as the resize left them.
  const size_t count = positions->size() / 4 * 4;
  localGeometry_.vertices.resize(count);
  for (size_t i = 0; i < count; ++i) {
    Vertex& v = localGeometry_.vertices[i];
    v.position = (*positions)[i];
    if (i < uvs->size()) v.uv = (*uvs)[i];
    if (i < colors->size()) v.color = engine::Color32::From((*colors)[i]);
  }
}

}  // namespace widgets
