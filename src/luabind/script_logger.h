#pragma once
// The scripts' logger: a static library whose lines go to the engine log. Log and LogWarning write only
// while `useLog` is set; errors and exceptions always do. With `traceback` set a line carries the script's
// traceback as its stack trace; `prefix` goes before every line.

#include <string>

namespace luabind {

class Registrar;

struct ScriptLoggerSettings {
  static inline bool useLog = true;
  static inline bool traceback = false;
  static inline std::string prefix;
};

// Registers the library "ScriptLogger" in the module being registered.
void RegisterScriptLogger(Registrar& r);
// Back to the settings of a fresh process.
void ResetScriptLogger();

}  // namespace luabind
