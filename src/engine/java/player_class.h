#pragma once
// The engine's own Java player class: its static field "currentActivity" is the host's running activity.

#include <string_view>

namespace engine::java {

inline constexpr std::string_view kPlayerClassName = "com.ostav3d.player.OstavPlayer";

}  // namespace engine::java
