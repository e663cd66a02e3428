/*
 * Posts a named message to the current world, giving up before the argument is moved when a name
 * is empty or no world exists.
 */
#include "native/scene_messages.h"

#include "engine/core/world.h"

namespace native {

bool PostSceneMessage(const std::string& objectName, const std::string& message, std::any argument) {
  if (objectName.empty() || message.empty()) return false;
  engine::World* world = engine::World::TryCurrent();
  if (world == nullptr) return false;
  world->PostMessage(objectName, message, std::move(argument));
  return true;
}

}  // namespace native
