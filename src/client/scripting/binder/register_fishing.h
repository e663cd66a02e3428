#pragma once
// The script-driven components and the fishing logic: their registration routines, called from the
// registry's order.

#include "luabind/registrar.h"

namespace binder {
// Root module: LuaWenkBehaviour, LuaSerializeField.
void RegisterScriptComponents(luabind::Registrar& r);
// "CS": LogicHelper.
void RegisterLogicHelper(luabind::Registrar& r);
// The lazily bound "CS.Fish" and "CS.LuaPhysicsBehaviour", each added at its place in the preload order.
void AddFishPreload(luabind::Registrar& r);
void AddLuaPhysicsBehaviourPreload(luabind::Registrar& r);

void RegisterFish(luabind::Registrar& r);
void RegisterLuaPhysicsBehaviour(luabind::Registrar& r);
}  // namespace binder
