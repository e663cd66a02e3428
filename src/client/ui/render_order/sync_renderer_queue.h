#pragma once
// Keeps 3D renderers in the UI's draw order: polls a widget's draw call and gives the renderers' shared
// materials its render queue plus an offset (one for all, or one per renderer), so an effect draws just
// above or below that widget. A queue is written only when the draw call's changed. Polling starts at every
// enable; it stops when the widget is missing or, with `isUpdate` off, after one refresh that found the
// draw call.

#include <cstdint>
#include <memory>
#include <vector>

#include "client/core/scheduler/cached_wenk_behaviour.h"

namespace engine {
class Component;
class Renderer;
}  // namespace engine

namespace widgets {
class Widget;
}  // namespace widgets

namespace CS {

class SyncRendererQueue final : public CachedWenkBehaviour {
 public:
  using RendererList = std::vector<std::shared_ptr<engine::Renderer>>;
  using ComponentList = std::vector<std::shared_ptr<engine::Component>>;

  const char* TypeName() const override;

  std::shared_ptr<RendererList> renderers = std::make_shared<RendererList>();
  std::shared_ptr<widgets::Widget> target_widget;
  int32_t offset = 0;
  bool isUpdate = true;
  // Polling is on.
  bool onEnable = false;
  // The draw-call queue last applied.
  int32_t lastQ = 0;

  void RefreshRendererQ();
  // A new list of the components as renderers (an empty entry stays empty); throws std::invalid_argument,
  // changing nothing, for one that is not a renderer.
  void SetRenderersFromCompArray(const std::shared_ptr<ComponentList>& comps);

 protected:
  void OnEnable() override;
  void Update() override;
};

}  // namespace CS

// One renderer and its own offset.
struct RendererOffSetData {
  std::shared_ptr<engine::Renderer> renderer;
  int32_t offset = 0;
};

class SyncRendererQueue_OffSets final : public CachedWenkBehaviour {
 public:
  const char* TypeName() const override;

  std::vector<RendererOffSetData> renderers;
  std::shared_ptr<widgets::Widget> target_widget;
  bool isUpdate = true;
  bool onEnable = false;
  int32_t lastQ = 0;

  void RefreshRendererQ();

 protected:
  void OnEnable() override;
  void Update() override;
};
