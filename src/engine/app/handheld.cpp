/*
 * Forwards the static call to the current world's application, which counts it.
 */
#include "engine/app/handheld.h"

#include "engine/app/application.h"
#include "engine/core/world.h"

namespace engine {

void Handheld::Vibrate() { World::Current().application().Vibrate(); }

}  // namespace engine
