#pragma once
// Records the renderers under a widget's object by the widget's draw call, so they can be handed
// consecutive render queues after the draw call's own; at destruction every renderer gets back the queue
// it had when recorded. Components register under their draw call once it exists (at creation, at enable
// or when asked for a queue) and leave the register when destroyed.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace widgets {
class DrawCall;
class Widget;
}  // namespace widgets

class ShaderQueue final : public engine::WenkBehaviour {
 public:
  class RendererQ {
   public:
    // Remembers the renderer's material queue as found now.
    explicit RendererQ(std::shared_ptr<engine::Renderer> renderer);
    std::shared_ptr<engine::Renderer> target;
    int32_t renderQueue() const { return renderQueue_; }
    // The queue last assigned.
    int32_t mCacheQ;
    // Sets the material's queue when it differs from the last one assigned.
    void SetRendererQ(int32_t q);

   private:
    int32_t renderQueue_;
  };

  using DrawCallKey = std::weak_ptr<widgets::DrawCall>;
  using DrawCallRegister = std::map<DrawCallKey, std::vector<std::weak_ptr<ShaderQueue>>, std::owner_less<DrawCallKey>>;

  const char* TypeName() const override;

  std::shared_ptr<widgets::Widget> target;
  bool mInited = false;
  std::vector<RendererQ> mRenderers;
  // The components by draw call, in registration order.
  static inline DrawCallRegister mCacheDic;

  // Each component registered under `draw`, in order, takes the queues after the previous one's; returns
  // the last queue given (renderQueue itself when the draw call is unknown).
  static int32_t SetRenderQueue(const std::shared_ptr<widgets::DrawCall>& draw, int32_t renderQueue);
  // Renderer i (from 0) gets renderQueue + i + 1; returns renderQueue + the number of renderers.
  int32_t SetQueue(int32_t renderQueue);
  static void Remove(const std::shared_ptr<widgets::DrawCall>& drawCall);
  static void ResetStatics() { mCacheDic.clear(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // Records the renderers and registers once the widget has its draw call.
  void Inited();
  void Unregister();
  DrawCallKey registeredUnder_;
};
