/*
 * Keeps the channel-based id in static state and empties scene objects of their children. The id
 * is fetched once through the channelID callback and then served from the stored copy until it is
 * requested again or reset.
 */
#include "client/core/config/common.h"

#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

void Common::RequestTokeId() {
  if (!channelID) throw std::logic_error("RequestTokeId: no channel configuration is wired");
  // A callback returning 4294967295 would leave the id looking unrequested.
  tokeId = channelID();
}

uint32_t Common::GetTokeId() {
  if (!IsTokeIdInit()) throw std::runtime_error("GetTokeId ----- is not inited yet!!!");
  return tokeId;
}

void Common::ClearChildren(const std::shared_ptr<engine::SceneObject>& obj) {
  if (!engine::Alive(obj)) return;
  // A copy: detaching changes the list being walked.
  std::vector<std::shared_ptr<engine::SceneObject>> children = obj->children();
  for (const auto& child : children) {
    obj->world()->Destroy(child);
    child->SetParent(nullptr);
  }
}

void Common::ClearChildren(const std::shared_ptr<engine::Transform>& transform) {
  if (!engine::Alive(transform)) return;
  ClearChildren(transform->gameObject());
}
