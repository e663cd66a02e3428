#pragma once
// Reads one script module for the Lua state: from its bundle under "LuaFiles64/" or "LuaFiles/" (data folder
// first, then the package) with dynamic loading on, else from the package's script folder. Never fails to
// its caller: a missing or unreadable script is logged and read as an empty chunk. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

class ScriptLoader {
 public:
  static std::vector<uint8_t> Read(const std::string& moduleName);

  // Chosen at first use from BaseConfig.is64BitDevice and kept.
  static const std::string& ScriptFolder();
  // The package's script folder, used without dynamic loading; built at first use and kept.
  static const std::string& ScriptSourceFolder();
  // "LoadResources/LuaFiles64/NetWork/Protocol.lua.ast" for "NetWork/Protocol".
  static std::string BundlePath(const std::string& moduleName);

  // The optional library steps of the script start, both off: the socket modules, and the remote
  // debugger (which needs the debug folder, the script source folder + "/mobdebug/").
  static inline bool openLuaSocket = false;
  static inline bool openZbsDebugger = false;
  static std::string DebugFolder() { return ScriptSourceFolder() + "/mobdebug/"; }

  static void ResetStatics();
};
