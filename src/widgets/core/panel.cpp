/*
 * Batches the widgets of enabled panels into draw calls, at most once per frame through
 * LateUpdate. Enabling a panel adds it to a shared list and attaches the widgets below it. Setters
 * and widgets then mostly raise dirty flags or queue entries, which UpdateAll consumes: it sorts
 * the panels, updates each one's widgets and finally numbers the draw calls. A draw call joins its
 * widgets' vertices in one buffer, patched in place while a widget's vertex count holds and
 * refilled otherwise. Panels and draw calls hold widgets by raw pointer, so a widget must leave
 * through RemoveWidget or Leave before it dies.
 */
#include "widgets/core/panel.h"

#include <algorithm>

#include "engine/app/screen.h"
#include "engine/assets/material.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/matrix4x4.h"
#include "widgets/core/draw_call.h"
#include "widgets/core/root.h"
#include "widgets/core/shader_lookup.h"
#include "widgets/core/toolkit.h"
#include "widgets/core/widget.h"

namespace widgets {
namespace {

// Non-owning: OnEnable appends and Leave erases. The order is the drawing order only after
// UpdateAll has sorted, not straight after a panel is enabled or its depth changes.
std::vector<Panel*> g_panels;
bool g_panelOrderDirty = true;
uint64_t g_nextAge = 1;
// The frame whose pass has run, so late update runs it once per frame.
const engine::World* g_passWorld = nullptr;
int64_t g_passFrame = -1;
// Change counters as the last pass read them; a pass is quiet only when both still match.
uint64_t g_seenTransformEpoch = 0;
uint64_t g_seenAlphaEpoch = 0;

}  // namespace

Panel::~Panel() = default;

const std::vector<Panel*>& Panel::list() { return g_panels; }

void Panel::ResetStatics() {
  g_panels.clear();
  g_panelOrderDirty = true;
  g_nextAge = 1;
  g_passWorld = nullptr;
  g_passFrame = -1;
  g_seenTransformEpoch = g_seenAlphaEpoch = 0;
}

// Starts at the object itself and climbs. Disabled or destroyed panels are passed over, so widgets
// below them resolve to the next enabled panel up, or to null.
Panel* Panel::Find(const engine::SceneObject& object) {
  for (const engine::SceneObject* node = &object; node != nullptr;) {
    for (const auto& c : node->components()) {
      auto* panel = dynamic_cast<Panel*>(c.get());
      if (panel != nullptr && !panel->destroyed() && panel->isActiveAndEnabled()) return panel;
    }
    auto parent = node->parent();
    node = parent.get();  // the parent outlives this walk: it holds the child
  }
  return nullptr;
}

void Panel::set_alpha(float value) {
  // Clamping comes before the comparison, so setting 1.5 on a panel already at 1 counts as no
  // change.
  value = std::clamp(value, 0.0f, 1.0f);
  if (alpha_ == value) return;
  alpha_ = value;  // widgets see it through their final alpha
  NoteAlphaChanged();
}

void Panel::set_depth(int32_t value) {
  if (depth_ == value) return;
  depth_ = value;
  g_panelOrderDirty = true;
}

void Panel::set_clipping(Clipping value) {
  if (clipping_ == value) return;
  clipping_ = value;
  clipChanged_ = true;
}

void Panel::set_baseClipRegion(ClipRegion region) {
  if (baseClipRegion_ == region) return;
  baseClipRegion_ = region;
  clipChanged_ = true;
  // Called once the new region is stored, so the call-back reads current values.
  if (onClipMove) onClipMove(this);
}

void Panel::set_clipOffset(engine::Vector2 offset) {
  if (clipOffset_ == offset) return;
  clipOffset_ = offset;
  clipChanged_ = true;
  if (onClipMove) onClipMove(this);
}

// The offset moves the centre and leaves the size alone: a base region centred on 0 and 200 wide
// with offset 400 covers x from 300 to 500.
ClipRegion Panel::finalClipRegion() const {
  return {baseClipRegion_.x + clipOffset_.x, baseClipRegion_.y + clipOffset_.y, baseClipRegion_.width,
          baseClipRegion_.height};
}

engine::Vector2 Panel::GetViewSize() const {
  // Any mode but None counts here, including ConstrainButDontClip, for which hasClipping() is
  // false.
  if (clipping_ != Clipping::None) return {baseClipRegion_.width, baseClipRegion_.height};
  if (Root* r = root()) return {r->activeWidth(), r->activeHeight()};
  if (engine::World* w = world()) {
    return {static_cast<float>(w->screen().width()), static_cast<float>(w->screen().height())};
  }
  return {0, 0};
}

std::array<engine::Vector3, 4> Panel::worldCorners() const {
  if (clipping_ != Clipping::None && transform_ != nullptr) {
    const ClipRegion c = finalClipRegion();
    const float x0 = c.x - c.width * 0.5f, x1 = c.x + c.width * 0.5f;
    const float y0 = c.y - c.height * 0.5f, y1 = c.y + c.height * 0.5f;
    const engine::Matrix4x4 m = engine::LocalToWorld(*transform_);
    return {m.MultiplyPoint({x0, y0, 0}), m.MultiplyPoint({x0, y1, 0}), m.MultiplyPoint({x1, y1, 0}),
            m.MultiplyPoint({x1, y0, 0})};
  }
  if (Root* r = root()) return r->screenCorners();
  // With neither a clip rectangle nor a root there is no extent, so all four corners fall on the
  // panel's position.
  const engine::Vector3 p = transform_ != nullptr ? transform_->position() : engine::Vector3{};
  return {p, p, p, p};
}

bool Panel::IsVisible(float minX, float minY, float maxX, float maxY) const {
  if (!hasClipping()) return true;
  const ClipRegion c = finalClipRegion();
  // The comparisons are strict, so touching counts as overlap: with a clip from -100 to 100, a
  // rectangle starting at x = 100 is visible.
  return !(maxX < c.x - c.width * 0.5f || minX > c.x + c.width * 0.5f || maxY < c.y - c.height * 0.5f ||
           minY > c.y + c.height * 0.5f);
}

void Panel::OnAnchor(float left, float bottom, float right, float top, uint32_t sides) {
  // An anchored panel moves its clip rectangle's edges.
  ClipRegion c = finalClipRegion();
  float x0 = c.x - c.width * 0.5f, x1 = c.x + c.width * 0.5f, y0 = c.y - c.height * 0.5f, y1 = c.y + c.height * 0.5f;
  const engine::Vector3 pos = transform_ != nullptr ? transform_->localPosition() : engine::Vector3{};
  // The bits of `sides` are 1 left, 2 bottom, 4 right and 8 top. An edge whose bit is clear keeps
  // its present place. Subtracting the local position turns the parent's coordinates into the
  // panel's own.
  if (sides & 1u) x0 = left - pos.x;
  if (sides & 4u) x1 = right - pos.x;
  if (sides & 2u) y0 = bottom - pos.y;
  if (sides & 8u) y1 = top - pos.y;
  // The offset is taken out because finalClipRegion adds it again. With edges 100 and 300,
  // position 0 and offset 50, the base centre is 150 and the width 200, so the final region is
  // centred on 200 as asked.
  set_baseClipRegion({(x0 + x1) * 0.5f - clipOffset_.x, (y0 + y1) * 0.5f - clipOffset_.y, x1 - x0, y1 - y0});
}

// Only overwrites the widget's panel pointer, so a widget held by another panel must first leave
// it through RemoveWidget. The append ignores depth; the dirty flag makes the next pass sort.
void Panel::AddWidget(Widget* widget) {
  if (widget->panel_ == this) return;
  widget->panel_ = this;
  widgets_.push_back(widget);
  orderDirty_ = true;
}

void Panel::MarkWidgetChanged(Widget* widget) {
  // The flag keeps a widget in the list at most once without searching it.
  if (widget->queued_) return;
  widget->queued_ = true;
  changed_.push_back(widget);
}

// Clears the raw pointers to the widget from the widget list, the change queue and the draw call.
// The draw call stays in drawCalls_ until the next Rebatch reuses or drops it.
void Panel::RemoveWidget(Widget* widget) {
  if (widget->panel_ != this) return;
  std::erase(widgets_, widget);
  if (widget->queued_) {
    std::erase(changed_, widget);
    widget->queued_ = false;
  }
  if (widget->drawCall_) {
    std::erase(widget->drawCall_->widgets_, widget);
    widget->drawCall_->dirty_ = true;
    widget->drawCall_.reset();
    membershipDirty_ = true;
  }
  widget->panel_ = nullptr;
  membershipDirty_ = true;
}

void Panel::Awake() {
  LayoutRect::Awake();
  RegisterComponentTypes();
}

void Panel::OnEnable() {
  LayoutRect::OnEnable();
  // Each enabling takes a new age, so a panel switched off and on again is drawn after the others
  // of its depth.
  age_ = g_nextAge++;
  g_panels.push_back(this);
  g_panelOrderDirty = true;
  clipChanged_ = true;
  // Widgets below that were drawn by a panel further up (or by none) are this panel's now.
  if (auto owner = gameObject()) {
    for (auto& widget : owner->GetComponentsInChildren<Widget>()) {
      // Widgets under a nested enabled panel resolve to that one and are left alone.
      if (widget->isActiveAndEnabled() && widget->FindPanel() == this) widget->AttachToPanel();
    }
  }
}

// Runs on disabling and on destruction; a second run finds empty lists and does nothing. The
// widgets' back pointers are cleared while widgets_ still lists them.
void Panel::Leave() {
  for (Widget* widget : widgets_) {
    widget->panel_ = nullptr;
    widget->queued_ = false;
    widget->drawCall_.reset();
  }
  widgets_.clear();
  changed_.clear();
  drawCalls_.clear();
  std::erase(g_panels, this);
}

void Panel::OnDisable() {
  // Comes before the re-attaching below, so no widget still points to this panel when it looks for
  // a new one.
  Leave();
  LayoutRect::OnDisable();
  // Widgets below now belong to a panel further up, when there is one.
  if (auto owner = gameObject()) {
    for (auto& widget : owner->GetComponentsInChildren<Widget>()) {
      if (widget->isActiveAndEnabled()) widget->AttachToPanel();
    }
  }
}

void Panel::OnDestroy() {
  Leave();
  LayoutRect::OnDestroy();
}

void Panel::LateUpdate() {
  const engine::World* w = world();
  // The world is compared too, since another world may have reached the same frame number. A
  // direct UpdateAll also records its frame, so later calls here in that frame return.
  if (w == g_passWorld && w != nullptr && w->frameIndex() == g_passFrame) return;
  UpdateAll();
}

void Panel::UpdateAll() {
  engine::World* world = engine::World::TryCurrent();
  if (world == nullptr) return;
  g_passWorld = world;
  g_passFrame = world->frameIndex();
  // Done before the counters are read, so rescaled roots are taken into account by this very pass.
  Root::CheckScreenSize();
  if (g_panelOrderDirty) {
    std::stable_sort(g_panels.begin(), g_panels.end(), [](const Panel* a, const Panel* b) {
      // Lower depths come first and ties go to the older panel.
      return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->age_ < b->age_;
    });
    g_panelOrderDirty = false;
  }
  const int64_t frame = world->frameIndex();
  const uint64_t transformEpoch = engine::Transform::changeEpoch(), alphaEpoch = LayoutRect::alphaEpoch();
  const bool quiet = transformEpoch == g_seenTransformEpoch && alphaEpoch == g_seenAlphaEpoch;
  // These are the values read before the walk. A change made by a call-back during it moves the
  // counters past them, so the next pass is not quiet.
  g_seenTransformEpoch = transformEpoch;
  g_seenAlphaEpoch = alphaEpoch;
  // A copy: a geometry call-back may enable or disable panels.
  const std::vector<Panel*> panels = g_panels;
  for (Panel* panel : panels) panel->UpdateSelf(frame, quiet);
  int32_t next = kDefaultRenderQueue;
  // A separate loop, because a panel's numbers depend on the final draw call counts of the panels
  // before it.
  for (Panel* panel : g_panels) panel->AssignRenderQueues(next);
}

bool Panel::UpdateWidget(Widget* widget, int64_t frame, const engine::Matrix4x4& worldToPanel, bool clipChanged,
                         bool transformsQuiet) {
  if (!widget->UpdateGeometry(frame, worldToPanel, clipChanged, transformsQuiet)) return true;
  const bool batched = widget->drawCall_ != nullptr;
  // The widget has appeared without a draw call, or vanished while still in one; only a rebatch
  // can add or remove it.
  if (widget->visible_ != batched) return false;
  // A dirty draw call is about to be filled whole, so patching it would be wasted. A failed patch,
  // such as a widget going from 4 to 16 vertices, marks it for that fill.
  if (batched && !widget->drawCall_->dirty_ && !widget->drawCall_->Patch(*widget, widget->drawCallIndex_)) {
    widget->drawCall_->dirty_ = true;
  }
  return true;
}

void Panel::UpdateSelf(int64_t frame, bool quiet) {
  // Taken before the flag is cleared, so a clip change made during the walk is kept for the next
  // pass.
  const bool clipChanged = clipChanged_;
  // Nothing reached this panel but the widgets it was told about: only those are looked at.
  const bool onlyMarked = quiet && !clipChanged && !orderDirty_ && !membershipDirty_;
  if (onlyMarked && changed_.empty()) return;
  const engine::Matrix4x4 worldToPanel =
      transform_ != nullptr ? engine::LocalToWorld(*transform_).InverseAffine() : engine::Matrix4x4{};
  clipChanged_ = false;
  // Widgets marked during the walk (by a fill's call-back) go to the fresh list for the next pass.
  std::vector<Widget*> marked = std::move(spareChanged_);
  marked.clear();
  marked.swap(changed_);
  // Cleared before any update runs; otherwise a widget changed again by a call-back would look
  // queued already and be lost.
  for (Widget* widget : marked) widget->queued_ = false;
  bool rebatch = false;
  if (onlyMarked) {
    // No transform changed since the last pass, which consumed every change: the transforms are not read.
    constexpr size_t kAhead = 4;
    for (size_t i = 0; i < marked.size(); ++i) {
      // While widget 0 is updated, widget 4 is fetched ahead; the bound skips this for the last
      // four.
      if (i + kAhead < marked.size()) marked[i + kAhead]->PrefetchForPass();
      rebatch |= !UpdateWidget(marked[i], frame, worldToPanel, false, true);
    }
  } else {
    if (orderDirty_) {
      // Stable, so widgets of equal depth keep the order in which they were attached. A new order
      // can split or join batches, hence the membership flag.
      std::stable_sort(widgets_.begin(), widgets_.end(),
                       [](const Widget* a, const Widget* b) { return a->depth_ < b->depth_; });
      orderDirty_ = false;
      membershipDirty_ = true;
    }
    rebatch = membershipDirty_;
    membershipDirty_ = false;
    const uint64_t revision = engine::SceneObject::hierarchyRevision();
    std::vector<Widget*> moving;
    for (Widget* widget : widgets_) {
      // After a re-parenting anywhere, a widget that moved checks that it still belongs here.
      if (revision != widget->panelRevision_ && widget->transform_ != nullptr && widget->transform_->hasChanged()) {
        // Remembered so that the climb to find the panel runs once per hierarchy revision for this
        // widget.
        widget->panelRevision_ = revision;
        if (widget->FindPanel() != this) {
          // Collected for later, since attaching elsewhere can change widgets_ while this loop
          // walks it.
          moving.push_back(widget);
          continue;
        }
      }
      rebatch |= !UpdateWidget(widget, frame, worldToPanel, clipChanged, false);
    }
    for (Widget* widget : moving) widget->AttachToPanel();
    if (!moving.empty()) rebatch = true;
  }
  marked.clear();
  // Hands the emptied list back, so later passes reuse its memory.
  spareChanged_ = std::move(marked);

  if (rebatch) {
    Rebatch();
  } else {
    for (auto& dc : drawCalls_) {
      if (dc->dirty_) dc->Fill();
    }
  }
  if (onGeometryUpdated) onGeometryUpdated();
}

// Walks the widgets in depth order and starts a new batch whenever texture or material differs
// from the widget before. Textures A, A, B, A give three batches, because joining the last A to
// the first would draw it below B. Existing draw calls are reused by position.
void Panel::Rebatch() {
  size_t count = 0;
  DrawCall* current = nullptr;
  for (Widget* widget : widgets_) {
    if (!widget->visible_) {
      widget->drawCall_.reset();
      continue;
    }
    auto texture = widget->mainTexture();
    // Compares the widget's own material, not the one drawn with, which may be the draw call's or
    // come from onCreateMaterial.
    if (current == nullptr || current->texture_ != texture || current->widgetMaterial_ != widget->material_) {
      if (count == drawCalls_.size()) {
        drawCalls_.push_back(std::make_shared<DrawCall>());
        drawCalls_.back()->panel_ = this;
        if (onCreateDrawCall) onCreateDrawCall(drawCalls_.back());
      }
      current = drawCalls_[count].get();
      ++count;
      current->panel_ = this;
      current->texture_ = std::move(texture);
      current->UseMaterialOf(widget->material_);
      if (onCreateMaterial) current->material_ = onCreateMaterial(widget, widget->material_);
      current->widgets_.clear();
      current->depthStart_ = widget->depth_;
    }
    current->widgets_.push_back(widget);
    current->depthEnd_ = widget->depth_;
    if (widget->drawCall_.get() != current) widget->drawCall_ = drawCalls_[count - 1];
  }
  // Surplus draw calls go. No widget refers to them now: visible ones were reassigned above and
  // hidden ones reset.
  drawCalls_.resize(count);
  for (auto& dc : drawCalls_) dc->Fill();
}

// `next` carries the first free queue from panel to panel. Three automatic draw calls at 3000 take
// 3000 to 3002 and leave 3003.
void Panel::AssignRenderQueues(int32_t& next) {
  const auto count = static_cast<int32_t>(drawCalls_.size());
  switch (renderQueue) {
    case RenderQueueMode::Automatic:
      for (int32_t i = 0; i < count; ++i) drawCalls_[static_cast<size_t>(i)]->set_renderQueue(next + i);
      next += count;
      break;
    case RenderQueueMode::StartAt:
      for (int32_t i = 0; i < count; ++i) drawCalls_[static_cast<size_t>(i)]->set_renderQueue(startingRenderQueue + i);
      // Never moves backwards: starting at 3100 with two draw calls gives 3102, while starting at
      // 2000 leaves a `next` of 3003 as it is.
      next = std::max(next, startingRenderQueue + count);
      break;
    case RenderQueueMode::Explicit:
      for (auto& dc : drawCalls_) dc->set_renderQueue(startingRenderQueue);
      next = std::max(next, startingRenderQueue + 1);
      break;
  }
}

void DrawCall::UseMaterialOf(const std::shared_ptr<engine::Material>& widgetMaterial) {
  widgetMaterial_ = widgetMaterial;
  if (widgetMaterial_) {
    material_ = widgetMaterial_;
    return;
  }
  // Made on first need and kept while a widget's material is in use, so switching back creates
  // nothing.
  if (!ownMaterial_) ownMaterial_ = std::make_shared<engine::Material>(kDefaultShaderName, nullptr, renderQueue_);
  // Looked up again while missing: the game registers its shaders once their bundle has loaded.
  if (!ownMaterial_->shader()) ownMaterial_->set_shader(ShaderLookup::FindShader(kDefaultShaderName));
  material_ = ownMaterial_;
}

void DrawCall::set_renderQueue(int32_t queue) {
  renderQueue_ = queue;
  // Only the draw call's own material takes the number; a widget's material may be shared between
  // draw calls and keeps its queue.
  if (ownMaterial_) ownMaterial_->set_renderQueue(queue);
}

// Lays out first, then copies, so the buffer is resized once. Widgets with 4, 16 and 4 vertices
// get offsets 0, 4, 20 and a closing 24; the extra entry lets Patch read any slot's size as a
// difference.
void DrawCall::Fill() {
  offsets_.resize(widgets_.size() + 1);
  size_t total = 0;
  for (size_t i = 0; i < widgets_.size(); ++i) {
    offsets_[i] = total;
    widgets_[i]->drawCallIndex_ = i;
    total += widgets_[i]->panelGeometry().vertices.size();
  }
  offsets_[widgets_.size()] = total;
  vertices_.resize(total);
  for (size_t i = 0; i < widgets_.size(); ++i) {
    const auto& v = widgets_[i]->panelGeometry().vertices;
    std::copy(v.begin(), v.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(offsets_[i]));
  }
  dirty_ = false;
  ++fillCount_;
}

bool DrawCall::Patch(const Widget& widget, size_t index) {
  // Refuses an index that no longer belongs to this widget, or a draw call that was never filled.
  if (index + 1 >= offsets_.size() || widgets_[index] != &widget) return false;
  const auto& v = widget.panelGeometry().vertices;
  if (v.size() != offsets_[index + 1] - offsets_[index]) return false;
  std::copy(v.begin(), v.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(offsets_[index]));
  return true;
}

}  // namespace widgets
