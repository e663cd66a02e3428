#pragma once
// What the script-driven components share: the host's state as they take it, and the id they pass.

#include <cstdint>
#include <memory>

namespace engine {
class SceneObject;
}  // namespace engine

namespace luabind {
class LuaState;
}  // namespace luabind

namespace script_components {

// The script host's state (the host is made on first use), or null when it has none.
std::shared_ptr<luabind::LuaState> HostState();
// The state while it lives: null when it is gone or disposed.
std::shared_ptr<luabind::LuaState> Live(const std::weak_ptr<luabind::LuaState>& state);
// The object's id in the object-id registry, or -1.
int32_t ObjectId(const std::shared_ptr<engine::SceneObject>& object);

}  // namespace script_components
