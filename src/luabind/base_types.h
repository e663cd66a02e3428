#pragma once
// The binding layer's own types, registered when a state starts (before any registry binds its types):
// the engine's object root, which every engine class the registry binds derives from.

namespace luabind {

class LuaState;

void RegisterBaseTypes(LuaState& state);

}  // namespace luabind
