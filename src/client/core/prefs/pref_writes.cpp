/*
 * Routes preference writes to the current world's store, changing the value in memory first and
 * then saving the store, with a save failure logged instead of thrown.
 */
#include "client/core/prefs/pref_writes.h"

#include <exception>
#include <string>

#include "client/core/log/log_manager.h"
#include "engine/core/world.h"
#include "engine/prefs/preference_store.h"

namespace hx::prefs {

namespace {

// The key serves the log message only; Save takes no key. Exceptions from the Set calls are not
// caught here.
void SaveLogged(std::string_view key) {
  try {
    Store().Save();
  } catch (const std::exception& e) {
    TemplatePlugins::Log::LogManager::GetInstance().error("preference {0} not saved: {1}", std::string(key),
                                                          std::string(e.what()));
  }
}

}  // namespace

// Looked up on each call, so a change of world takes effect at once.
engine::PreferenceStore& Store() { return engine::World::Current().prefs(); }

void SaveInt(std::string_view key, int32_t value) {
  Store().SetInt(key, value);
  SaveLogged(key);
}

void SaveFloat(std::string_view key, float value) {
  Store().SetFloat(key, value);
  SaveLogged(key);
}

void SaveString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
  SaveLogged(key);
}

}  // namespace hx::prefs
