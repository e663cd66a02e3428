#pragma once
// A widget: a rectangle of the UI with a size, a minimum size, a pivot, a depth, a colour (its alpha is
// the widget's alpha) and anchors. Setting anything that changes its look marks it changed; the panel's
// end-of-frame pass then fills its geometry again and it reaches its draw call. A widget belongs to the
// nearest panel on its object or above; without one it is not drawn.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/matrix4x4.h"
#include "widgets/core/geometry.h"
#include "widgets/core/layout_rect.h"
#include "widgets/core/pivot.h"

namespace engine {
class Texture2D;
class Material;
}  // namespace engine

namespace widgets {

class Panel;
class DrawCall;

// Which side follows the other when the size changes.
enum class AspectRatioSource : int32_t { Free = 0, BasedOnWidth = 1, BasedOnHeight = 2 };

class Widget : public LayoutRect {
 public:
  const char* TypeName() const override { return "GlivWidget"; }
  ~Widget() override;

  engine::Color color() const { return color_; }
  void set_color(engine::Color value);
  float alpha() const override { return color_.a; }
  void set_alpha(float value) override;

  Pivot pivot() const { return pivot_; }
  void set_pivot(Pivot value);
  engine::Vector2 pivotOffset() const { return PivotOffset(pivot_); }

  int32_t width() const { return width_; }
  void set_width(int32_t value);
  int32_t height() const { return height_; }
  void set_height(int32_t value);
  void SetDimensions(int32_t w, int32_t h);
  virtual int32_t minWidth() const { return 2; }
  virtual int32_t minHeight() const { return 2; }

  AspectRatioSource keepAspectRatio() const { return keepAspectRatio_; }
  void set_keepAspectRatio(AspectRatioSource source);
  float aspectRatio() const { return aspectRatio_; }

  int32_t depth() const { return depth_; }
  void set_depth(int32_t value);
  // The depth that input routing compares: the panel's depth first, then the widget's.
  int32_t raycastDepth() const;

  // The part of the rectangle that is drawn, as fractions (x0, y0, x1, y1) of the full size.
  std::array<float, 4> drawRegion() const { return drawRegion_; }
  void set_drawRegion(std::array<float, 4> region);

  virtual std::shared_ptr<engine::Texture2D> mainTexture() const { return nullptr; }
  virtual void set_mainTexture(std::shared_ptr<engine::Texture2D>) {}
  std::shared_ptr<engine::Material> material() const { return material_; }
  void set_material(std::shared_ptr<engine::Material> material);

  // The full rectangle (x0, y0, x1, y1) in the widget's own space, and the drawn part of it.
  std::array<float, 4> localRect() const;
  std::array<float, 4> drawingDimensions() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<engine::Vector3, 4> localCorners() const;
  std::array<engine::Vector3, 4> worldCorners() const override;

  // Gives the widget the natural size of what it shows (a sprite's or texture's pixels).
  virtual void MakePixelPerfect();
  // The widget's look changed: the next pass fills it again (a label also lays out its text again).
  virtual void MarkAsChanged();
  bool isChanged() const { return changed_; }

  Panel* panel() const { return panel_; }
  // Null until the panel's end-of-frame pass has put the widget into a draw call.
  const std::shared_ptr<DrawCall>& drawCall() const { return drawCall_; }
  // Drawn in the last pass (alpha above zero, geometry present, inside the panel's clipping).
  bool isVisible() const { return visible_; }

  // Called when the size changes.
  std::function<void()> onChange;
  // After the widget filled its vertices (in its own space): the positions, texture coordinates and colours
  // as live lists, starting at the given offset of the widget's buffer; changes are kept. A count that is no
  // multiple of four is cut down to one.
  std::function<void(Widget*, int32_t, std::shared_ptr<std::vector<engine::Vector3>>,
                     std::shared_ptr<std::vector<engine::Vector2>>, std::shared_ptr<std::vector<engine::Color>>)>
      onPostFill;
  // Whether a point (world space) that the pointer's ray meets counts as a hit; empty: every point does.
  std::function<bool(engine::Vector3)> hitCheck;

  // --- The panel pass.
  // Brings the panel-space geometry up to date; true when it changed (or its visibility did).
  // transformsQuiet: no transform changed anywhere since the last pass, so the transform is not read.
  bool UpdateGeometry(int64_t frame, const engine::Matrix4x4& worldToPanel, bool clipChanged,
                      bool transformsQuiet);
  const Geometry& panelGeometry() const { return panelGeometry_; }
  // Asks the cache for the widget's memory ahead of UpdateGeometry (the pass walks widgets scattered over
  // the heap; asking a few ahead overlaps their misses).
  void PrefetchForPass() const;
  // The panel this widget should belong to now (nearest on its object or above).
  Panel* FindPanel() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnAnchor(float left, float bottom, float right, float top, uint32_t sides) override;

  // Fills quads in the widget's own space, colours with alpha 1 for the widget's colour (the pass applies
  // the final alpha). The default widget has no geometry.
  virtual void OnFill(Geometry&) {}
  // Work before a fill (labels process their text here).
  virtual void OnBeforeFill() {}
  void NotifySizeChanged();
  // Only the vertices need filling again (a colour change).
  void MarkGeometryChanged();

  engine::Color color_ = engine::Color::white();

 private:
  friend class Panel;
  friend class DrawCall;
  void AttachToPanel();
  void DetachFromPanel();
  void RunPostFill();

  Pivot pivot_ = Pivot::Center;
  int32_t width_ = 100;
  int32_t height_ = 100;
  int32_t depth_ = 0;
  AspectRatioSource keepAspectRatio_ = AspectRatioSource::Free;
  float aspectRatio_ = 1;
  std::array<float, 4> drawRegion_{0, 0, 1, 1};
  std::shared_ptr<engine::Material> material_;

  bool changed_ = true;
  bool visible_ = false;
  float lastAlpha_ = -1;
  Panel* panel_ = nullptr;
  uint64_t panelRevision_ = 0;
  bool queued_ = false;          // in the panel's list of changed widgets
  std::shared_ptr<DrawCall> drawCall_;
  size_t drawCallIndex_ = 0;     // place in the draw call's widget list
  Geometry localGeometry_;
  Geometry panelGeometry_;
  engine::Matrix4x4 localToPanel_;
};

}  // namespace widgets
