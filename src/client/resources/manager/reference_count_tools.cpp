/*
 * Keeps instance counts right when only a child of a template is copied, and lets a task wait out
 * slow frames.
 */
#include "client/resources/manager/reference_count_tools.h"

#include <stdexcept>

#include "client/core/config/base_config.h"
#include "client/resources/manager/reference_count.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

std::shared_ptr<engine::Transform> ReferenceCountTools::FindChildToInstantiate(
    const std::shared_ptr<engine::Transform>& t, const std::string& child) {
  if (!engine::Alive(t)) throw std::invalid_argument("FindChildToInstantiate: the transform is absent");
  auto found = t->Find(child);
  if (!BaseConfig::dynamicLoad || !found) return found;
  auto counted = t->gameObject()->GetComponent<ReferenceCount>();
  auto childObject = found->gameObject();
  // A child that already has a counter keeps it, since a second one would count each copy twice.
  if (counted && childObject && !childObject->GetComponent<ReferenceCount>()) {
    childObject->AddComponent<ReferenceCount>()->resPath = counted->resPath;
  }
  return found;
}

engine::Task ReferenceCountTools::WaitFrameSmooth() {
  float slowFrames = 0;
  for (;;) {
    const float frame = engine::World::Current().time().unscaledDeltaTime;
    if (frame <= 0.05f) co_return;
    slowFrames += frame;
    // At a steady 0.3 s a frame the sum goes 0.3, 0.6, 0.9, 1.2, so the wait ends on the fourth
    // frame.
    if (slowFrames > 1.0f) co_return;
    co_await engine::NextFrame{};
  }
}
