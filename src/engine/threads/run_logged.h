#pragma once
// Runs a callback so that nothing it throws escapes: the exception is written to the engine log.
// Every thread body and queued item of the engine runs through this.

#include <functional>
#include <string_view>

namespace engine {

void RunLogged(std::string_view context, const std::function<void()>& callback);

}  // namespace engine
