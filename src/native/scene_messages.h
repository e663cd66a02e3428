#pragma once
// The host's answers to the game: named messages to scene objects, delivered at the next frame of the
// current world. A request whose object or message name is empty wants no answer.

#include <any>
#include <string>

namespace native {

// False when nothing was sent (an empty name, or no world).
bool PostSceneMessage(const std::string& objectName, const std::string& message, std::any argument = {});

}  // namespace native
