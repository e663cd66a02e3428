#pragma once
// The layer's own base script, embedded in the binary and run by LuaState::Start: the value types
// (Vector2, Vector3, Quaternion, Color), script events (event, UpdateBeat, LateUpdateBeat,
// FixedUpdateBeat), the frame entry points Update/LateUpdate/FixedUpdate, and Time.

#include <string_view>

namespace luabind {

std::string_view BaseScript();

}  // namespace luabind
