/*
 * Turns print-style calls from scripts into engine log entries. The four registered functions are
 * instantiations of one template, which joins the arguments from the Lua stack into a line, adds a
 * traceback if wanted and passes both to the engine log. The settings are static and read during
 * the call, so a changed value shows from the next call on.
 */
#include "luabind/script_logger.h"

#include <lua.hpp>

#include <string>

#include "engine/log/engine_log.h"
#include "luabind/registrar.h"

namespace luabind {
namespace {

// Every argument through tostring, separated by spaces, as print does.
std::string JoinArguments(lua_State* L) {
  std::string line = ScriptLoggerSettings::prefix;
  const int count = lua_gettop(L);
  // Fetched after the count is taken, so tostring itself is not logged as an argument.
  lua_getglobal(L, "tostring");
  for (int i = 1; i <= count; ++i) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    if (i > 1) line += ' ';
    // The explicit length keeps text with embedded zero bytes whole.
    if (text != nullptr) line.append(text, length);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return line;
}

std::string TracebackOf(lua_State* L) {
  if (!ScriptLoggerSettings::traceback) return {};
  // Level 1 leaves out the logging function itself, so the trace starts at its caller.
  luaL_traceback(L, L, nullptr, 1);
  std::string trace = lua_tostring(L, -1);
  lua_pop(L, 1);
  return trace;
}

template <engine::LogType Type, bool Always>
int Write(lua_State* L) {
  if (!Always && !ScriptLoggerSettings::useLog) return 0;
  const std::string line = JoinArguments(L);
  engine::EngineLog::Write(Type, line, TracebackOf(L));
  return 0;
}

}  // namespace

void RegisterScriptLogger(Registrar& r) {
  r.BeginStaticClass("ScriptLogger")
      .RawFunction("Log", Write<engine::LogType::Log, false>)
      .RawFunction("LogWarning", Write<engine::LogType::Warning, false>)
      .RawFunction("LogError", Write<engine::LogType::Error, true>)
      .RawFunction("LogException", Write<engine::LogType::Exception, true>)
      .Variable<&ScriptLoggerSettings::useLog>("useLog")
      .Variable<&ScriptLoggerSettings::traceback>("traceback")
      .Variable<&ScriptLoggerSettings::prefix>("prefix")
      .EndClass();
}

void ResetScriptLogger() {
  ScriptLoggerSettings::useLog = true;
  ScriptLoggerSettings::traceback = false;
  ScriptLoggerSettings::prefix.clear();
}

}  // namespace luabind
