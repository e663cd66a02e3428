#pragma once
// A draw call: consecutive widgets of one panel (in depth order) that share a texture and material, with
// their vertices in the panel's space and the render queue that orders it among all draw calls. Widgets that
// bring no material are drawn with the draw call's own, whose shader is the toolkit's default one found
// through the shader lookup (shader_lookup.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "widgets/core/geometry.h"

namespace engine {
class Texture2D;
class Material;
}  // namespace engine

namespace widgets {

class Panel;
class Widget;

class DrawCall {
 public:
  Panel* panel() const { return panel_; }
  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
  // The widgets' material, or the draw call's own.
  const std::shared_ptr<engine::Material>& material() const { return material_; }
  int32_t renderQueue() const { return renderQueue_; }
  int32_t depthStart() const { return depthStart_; }
  int32_t depthEnd() const { return depthEnd_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  size_t widgetCount() const { return widgets_.size(); }
  // How many times the vertices were rebuilt (for tests and measurements).
  int64_t fillCount() const { return fillCount_; }
  // Called with the draw call's material each time it is drawn.
  std::function<void(std::shared_ptr<engine::Material>)> onRender;

 private:
  friend class Panel;
  void Fill();
  void UseMaterialOf(const std::shared_ptr<engine::Material>& widgetMaterial);
  void set_renderQueue(int32_t queue);
  // Writes one widget's vertices in place; false when their count changed (a full fill is needed).
  bool Patch(const Widget& widget, size_t index);

  Panel* panel_ = nullptr;
  std::shared_ptr<engine::Texture2D> texture_;
  std::shared_ptr<engine::Material> widgetMaterial_;  // what the batched widgets share (null: none)
  std::shared_ptr<engine::Material> ownMaterial_;
  std::shared_ptr<engine::Material> material_;
  int32_t renderQueue_ = 3000;
  int32_t depthStart_ = 0;
  int32_t depthEnd_ = 0;
  std::vector<Widget*> widgets_;
  std::vector<size_t> offsets_;  // first vertex of each widget, and the total at the end
  std::vector<Vertex> vertices_;
  bool dirty_ = true;
  int64_t fillCount_ = 0;
};

}  // namespace widgets
