/*
 * Binds the engine's root object into the OstavEngine module, giving scripts GetInstanceID as a
 * function and name as a property they can read and set.
 */
#include "luabind/base_types.h"

#include "engine/core/object.h"
#include "luabind/registrar.h"

namespace luabind {

void RegisterBaseTypes(LuaState& state) {
  Registrar r(state);
  r.BeginModule("");
  r.BeginModule("OstavEngine");
  r.BeginClass<engine::Object>("Object")
      .Function<&engine::Object::GetInstanceID>("GetInstanceID")
      .Variable<&engine::Object::name, &engine::Object::set_name>("name")
      .EndClass();
  // Closes OstavEngine first, then the unnamed module around it.
  r.EndModule();
  r.EndModule();
}

}  // namespace luabind
