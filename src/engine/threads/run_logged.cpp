/*
 * Calls the callback once and turns a throw into one log entry: the context, a colon, then what()
 * or "unknown exception".
 */
#include "engine/threads/run_logged.h"

#include <exception>
#include <string>

#include "engine/log/engine_log.h"

namespace engine {

void RunLogged(std::string_view context, const std::function<void()>& callback) {
  try {
    callback();
  } catch (const std::exception& e) {
    EngineLog::Exception(std::string(context) + ": " + e.what());
  } catch (...) {
    EngineLog::Exception(std::string(context) + ": unknown exception");
  }
}

}  // namespace engine
