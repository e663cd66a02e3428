/*
 * Inited does the recording and registering, once, and is tried from Awake, OnEnable and SetQueue
 * until the target has a draw call. SetRenderQueue then walks the components registered in the
 * static mCacheDic and passes the running queue number from one to the next. OnDestroy restores
 * the recorded queues before it leaves the register.
 */
#include "client/ui/render_order/shader_queue.h"

#include <algorithm>

#include "engine/core/component_fields.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/renderer.h"
#include "widgets/core/draw_call.h"
#include "widgets/core/widget.h"

namespace {

const bool kShaderQueueRegistered = [] {
  engine::TypeRegistry::Instance().Register(
      engine::TypeRegistry::Describe<ShaderQueue>("ShaderQueue", {engine::ReferenceField("target", &ShaderQueue::target)}));
  return true;
}();

std::shared_ptr<engine::Material> MaterialOf(const std::shared_ptr<engine::Renderer>& renderer) {
  return engine::Alive(renderer) ? renderer->sharedMaterial() : nullptr;
}

}  // namespace

ShaderQueue::RendererQ::RendererQ(std::shared_ptr<engine::Renderer> renderer) : target(std::move(renderer)) {
  auto material = MaterialOf(target);
  renderQueue_ = material ? material->renderQueue() : 0;
  mCacheQ = renderQueue_;
}

void ShaderQueue::RendererQ::SetRendererQ(int32_t q) {
  auto material = MaterialOf(target);
  if (material && q != mCacheQ) material->set_renderQueue(q);
  mCacheQ = q;
}

const char* ShaderQueue::TypeName() const { return "ShaderQueue"; }

void ShaderQueue::Awake() { Inited(); }

void ShaderQueue::OnEnable() { Inited(); }

void ShaderQueue::Inited() {
  // mInited stays false while the draw call is absent, so a later call tries again. Once it is
  // true, renderers added under the object are no longer picked up.
  if (mInited || !engine::Alive(target) || !target->drawCall()) return;
  mRenderers.clear();
  for (auto& renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    // A renderer without a material is left out and so uses up no queue number.
    if (MaterialOf(renderer)) mRenderers.emplace_back(std::move(renderer));
  }
  // Kept separately because the target may be gone or have another draw call by the time
  // Unregister looks for the entry.
  registeredUnder_ = target->drawCall();
  mCacheDic[registeredUnder_].push_back(SharedAs<ShaderQueue>());
  mInited = true;
}

int32_t ShaderQueue::SetRenderQueue(const std::shared_ptr<widgets::DrawCall>& draw, int32_t renderQueue) {
  auto entry = mCacheDic.find(draw);
  if (!draw || entry == mCacheDic.end()) return renderQueue;
  // A copy: a component may leave the register while it takes its queues.
  const auto components = entry->second;
  for (const auto& weak : components) {
    if (auto component = weak.lock(); engine::Alive(component)) renderQueue = component->SetQueue(renderQueue);
  }
  return renderQueue;
}

int32_t ShaderQueue::SetQueue(int32_t renderQueue) {
  Inited();
  const auto count = static_cast<int64_t>(mRenderers.size());
  for (int64_t i = 0; i < count; ++i) {
    // The sum is formed in double, where it cannot overflow int32_t, and is then brought into
    // range.
    mRenderers[static_cast<size_t>(i)].SetRendererQ(engine::SaturatingToInt32(static_cast<double>(renderQueue) + i + 1));
  }
  return engine::SaturatingToInt32(static_cast<double>(renderQueue) + count);
}

void ShaderQueue::Remove(const std::shared_ptr<widgets::DrawCall>& drawCall) {
  if (drawCall) mCacheDic.erase(drawCall);
}

void ShaderQueue::OnDestroy() {
  for (const auto& record : mRenderers) {
    auto material = MaterialOf(record.target);
    if (material && material->renderQueue() != record.renderQueue()) material->set_renderQueue(record.renderQueue());
  }
  mRenderers.clear();
  Unregister();
}

void ShaderQueue::Unregister() {
  // The map orders its keys by ownership, so the entry is found even after the draw call itself
  // has expired.
  auto entry = mCacheDic.find(registeredUnder_);
  if (entry == mCacheDic.end()) return;
  // Entries whose component has expired are swept out along with this one.
  std::erase_if(entry->second, [this](const std::weak_ptr<ShaderQueue>& weak) {
    auto component = weak.lock();
    return !component || component.get() == this;
  });
  if (entry->second.empty()) mCacheDic.erase(entry);
}
