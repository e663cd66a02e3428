// The particle helper: flies a scene object's particles to a point. No missing-object test: a missing
// object is an error for the script.

#include <memory>

#include "client/scripting/utility/lua_utility_conventions.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/ui/effects/particle_move.h"
#include "engine/core/scene_object.h"

void LuaUtilityFunction::ParticleMoveEFX(int32_t goID, float duration, float x, float y, float z) {
  ParticleMove::Move(hx::script_helpers::Require<engine::SceneObject>(goID, "ParticleMoveEFX"), duration, {x, y, z});
}
