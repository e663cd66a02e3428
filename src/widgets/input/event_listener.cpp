/*
 * Finds or creates an object's listener, so repeated calls share its slots; a dead object yields
 * null instead.
 */
#include "widgets/input/event_listener.h"

#include "engine/core/scene_object.h"

namespace widgets {

std::shared_ptr<EventListener> EventListener::Get(const std::shared_ptr<engine::SceneObject>& object) {
  if (!engine::Alive(object)) return nullptr;
  if (auto listener = object->GetComponent<EventListener>()) return listener;
  return object->AddComponent<EventListener>();
}

}  // namespace widgets
