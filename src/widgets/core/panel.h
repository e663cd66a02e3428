#pragma once
// A panel: the widgets below it (up to the next panel) drawn as a group, with a depth among panels, an
// alpha for all of them and an optional clipping rectangle. Once per frame, at the end of the frame (the
// first panel's late update), the pass walks every enabled panel in depth order: it brings the changed
// widgets' geometry up to date, batches the visible ones, sorted by depth, into draw calls, and numbers
// all draw calls with consecutive render queues. A widget made during a frame has no draw call until then.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/matrix4x4.h"
#include "widgets/core/layout_rect.h"

namespace engine {
class Material;
}  // namespace engine

namespace widgets {

class Widget;
class DrawCall;

enum class Clipping : int32_t { None = 0, TextureMask = 1, SoftClip = 3, ConstrainButDontClip = 4 };
// Automatic: queues follow on from the previous panel; StartAt: from startingRenderQueue; Explicit: every
// draw call of the panel takes startingRenderQueue.
enum class RenderQueueMode : int32_t { Automatic = 0, StartAt = 1, Explicit = 2 };

struct ClipRegion {
  float x = 0, y = 0, width = 0, height = 0;  // centre and size
  friend bool operator==(const ClipRegion&, const ClipRegion&) = default;
};

class Panel final : public LayoutRect {
 public:
  static constexpr int32_t kDefaultRenderQueue = 3000;

  const char* TypeName() const override { return "GlivPanel"; }
  ~Panel() override;

  float alpha() const override { return alpha_; }
  void set_alpha(float value) override;
  int32_t depth() const { return depth_; }
  void set_depth(int32_t value);
  int32_t sortingOrder = 0;

  Clipping clipping() const { return clipping_; }
  void set_clipping(Clipping value);
  bool hasClipping() const { return clipping_ == Clipping::SoftClip || clipping_ == Clipping::TextureMask; }
  ClipRegion baseClipRegion() const { return baseClipRegion_; }
  void set_baseClipRegion(ClipRegion region);
  engine::Vector2 clipOffset() const { return clipOffset_; }
  void set_clipOffset(engine::Vector2 offset);
  engine::Vector2 clipSoftness = {4, 4};
  // The clip rectangle with the offset applied, in the panel's space.
  ClipRegion finalClipRegion() const;
  // The size of what the panel shows: its clip rectangle, or the screen in UI units.
  engine::Vector2 GetViewSize() const;
  std::array<engine::Vector3, 4> worldCorners() const override;
  // Whether a rectangle in the panel's space overlaps what the panel shows.
  bool IsVisible(float minX, float minY, float maxX, float maxY) const;

  RenderQueueMode renderQueue = RenderQueueMode::Automatic;
  int32_t startingRenderQueue = kDefaultRenderQueue;

  const std::vector<Widget*>& widgets() const { return widgets_; }
  const std::vector<std::shared_ptr<DrawCall>>& drawCalls() const { return drawCalls_; }
  // Called after the pass changed this panel's draw calls.
  std::function<void()> onGeometryUpdated;
  // Called when the clip offset or region moves.
  std::function<void(Panel*)> onClipMove;
  // Gives the material a draw call uses for the widget's own material (which it may return unchanged).
  std::function<std::shared_ptr<engine::Material>(Widget*, std::shared_ptr<engine::Material>)> onCreateMaterial;
  // Called when the pass makes a new draw call for this panel.
  std::function<void(std::shared_ptr<DrawCall>)> onCreateDrawCall;

  // Every enabled panel, in drawing order (depth, then age).
  static const std::vector<Panel*>& list();
  // The pass, now (tests, the rasteriser, measurements). Late update runs it once per frame.
  static void UpdateAll();
  // The nearest panel on the object or above.
  static Panel* Find(const engine::SceneObject& object);
  static void ResetStatics();

  // --- For widgets.
  void AddWidget(Widget* widget);
  void RemoveWidget(Widget* widget);
  void MarkOrderDirty() { orderDirty_ = true; }
  void MarkWidgetChanged(Widget* widget);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void OnAnchor(float left, float bottom, float right, float top, uint32_t sides) override;

 private:
  // `quiet`: no transform and no alpha changed anywhere since the last pass.
  void UpdateSelf(int64_t frame, bool quiet);
  // Brings one widget up to date; false when the batches must be rebuilt.
  bool UpdateWidget(Widget* widget, int64_t frame, const engine::Matrix4x4& worldToPanel, bool clipChanged,
                    bool transformsQuiet);
  void Rebatch();
  void AssignRenderQueues(int32_t& next);
  void Leave();

  float alpha_ = 1;
  int32_t depth_ = 0;
  Clipping clipping_ = Clipping::None;
  ClipRegion baseClipRegion_{0, 0, 300, 200};
  engine::Vector2 clipOffset_;
  bool clipChanged_ = true;
  bool orderDirty_ = true;
  bool membershipDirty_ = true;
  std::vector<Widget*> changed_;  // widgets marked changed since the last pass
  std::vector<Widget*> spareChanged_;  // the list the last pass walked, kept for its capacity
  uint64_t age_ = 0;
  std::vector<Widget*> widgets_;
  std::vector<std::shared_ptr<DrawCall>> drawCalls_;
};

}  // namespace widgets
