// hxlua: runs a Lua file in a script state built as the system builds its own (the binding layer's base
// script, LuaBinder.Bind, the script routines on the shared task host, the native libraries), without
// starting any game script, so the script contract can be probed from outside.
//
//   hxlua [--settings FILE] [--profile FILE] FILE [ARGS...]
//   hxlua [--settings FILE] [--profile FILE] --sweep
//
// The file runs with ARGS as `...` and in `arg` (arg[0] is FILE); `require` finds modules beside it first,
// then the game's scripts as the system's loader reads them. Its exit status is the tool's:
// os.exit(code) or a number the chunk returns; 0 when it ends normally, 1 when it raises an error (the
// error and its traceback go to stderr). The engine log is echoed to stderr. hxlua.step(n) runs n frames
// of the world (tasks and routines advance; the clock is virtual, 1/60 s a frame); hxlua.describe(t) tells
// what the registry made of a table (registry_reflection.h).
//
// --sweep runs the built-in sweep instead of a file (sweep.lua): every registered function and property
// setter called with hostile values, in a sandbox folder (the world's data folders and the working
// folder), the engine log not echoed. It prints what it called; a crash or a long case names the case.

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/process_state.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/host/lua_manager.h"
#include "client/scripting/host/script_loader.h"
#include "engine/core/clock.h"
#include "engine/core/world.h"
#include "engine/java/java_registry.h"
#include "engine/log/engine_log.h"
#include "luabind/errors.h"
#include "luabind/lua_state.h"
#include "luabind/script_routines.h"
#include "native/host_classes.h"
#include "native/host_profile.h"
#include "registry_reflection.h"
#include "sweep_support.h"

namespace {

struct Options {
  std::filesystem::path settings = HX_DEMO_SETTINGS;
  std::filesystem::path profile = HX_DEMO_PROFILE;
  std::filesystem::path script;
  std::vector<std::string> args;
  bool sweep = false;
};

// A case of the sweep that runs this long is reported (it goes on; the caller's time-out ends a hang).
constexpr unsigned kSweepStallSeconds = 30;

void PrintUsage(FILE* out) {
  std::fputs(
      "usage: hxlua [--settings FILE] [--profile FILE] FILE [ARGS...]\n"
      "       hxlua [--settings FILE] [--profile FILE] --sweep\n"
      "  --settings FILE  build settings (default: the demo's)\n"
      "  --profile FILE   the simulated native host's answers (default: the demo's desktop profile)\n"
      "  --sweep          call every bound function and property setter with hostile values\n",
      out);
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      std::exit(0);
    }
    if ((arg == "--settings" || arg == "--profile") && i + 1 < argc) {
      (arg == "--settings" ? options.settings : options.profile) = argv[++i];
      continue;
    }
    if (arg == "--sweep") {
      options.sweep = true;
      continue;
    }
    if (arg.rfind("--", 0) == 0) return std::nullopt;
    break;
  }
  if (options.sweep) {
    if (i < argc) return std::nullopt;
    options.script = "sweep.lua";
    return options;
  }
  if (i >= argc) return std::nullopt;
  options.script = argv[i++];
  for (; i < argc; ++i) options.args.emplace_back(argv[i]);
  return options;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// os.exit ends the chunk through an error that carries the code, so the world and the state are torn
// down in order instead of the process stopping in the middle of a frame.
std::optional<int> g_exitCode;
constexpr const char* kExitMessage = "hxlua: os.exit";

int ScriptExit(lua_State* L) {
  int code = 0;
  if (lua_isboolean(L, 1)) code = lua_toboolean(L, 1) ? 0 : 1;
  else if (!lua_isnoneornil(L, 1)) code = static_cast<int>(luaL_checkinteger(L, 1));
  g_exitCode = code;
  lua_pushstring(L, kExitMessage);
  return lua_error(L);
}

int Step(lua_State* L) {
  const lua_Integer frames = luaL_optinteger(L, 1, 1);
  if (frames < 0) return luaL_argerror(L, 1, "a frame count of 0 or more");
  engine::World::Current().RunFrames(static_cast<int>(frames));
  return 0;
}

void InstallToolFunctions(lua_State* L, const Options& options) {
  lua_getglobal(L, "os");
  lua_pushcfunction(L, ScriptExit);
  lua_setfield(L, -2, "exit");
  lua_pop(L, 1);
  lua_newtable(L);
  lua_pushcfunction(L, Step);
  lua_setfield(L, -2, "step");
  InstallRegistryReflection(L);
  lua_setglobal(L, "hxlua");
  lua_createtable(L, static_cast<int>(options.args.size()), 1);
  lua_pushstring(L, options.script.string().c_str());
  lua_rawseti(L, -2, 0);
  for (size_t i = 0; i < options.args.size(); ++i) {
    lua_pushstring(L, options.args[i].c_str());
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  lua_setglobal(L, "arg");
}

// A module beside the script, or the game's script of that name.
std::optional<std::vector<uint8_t>> ReadModule(const std::filesystem::path& folder, const std::string& name) {
  const bool hasExtension = name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0;
  std::error_code ec;
  const auto beside = folder / (hasExtension ? name : name + ".lua");
  if (std::filesystem::is_regular_file(beside, ec)) {
    if (auto text = ReadFile(beside)) return std::vector<uint8_t>(text->begin(), text->end());
  }
  return ScriptLoader::Read(name);
}

// The state as the script host builds it, up to the point where it would require "Main".
void BuildState(luabind::LuaState& state, const Options& options) {
  const auto folder = options.script.parent_path();
  state.SetLoader([folder](const std::string& name) { return ReadModule(folder, name); });
  state.SetLogEnabled(BaseConfig::debugOutPut);
  state.FinishOnMainThread();
  state.Start();
  {
    auto lock = state.Lock();
    LuaBinder::Bind(state);
    luabind::StartScriptRoutines(state, CommonsTaskHosts::CoroutineBehaviour());
  }
  LuaManager::OpenNativeLibraries(state);
}

// Runs the file; returns the tool's exit status.
int RunScript(luabind::LuaState& state, const Options& options, const std::string& source) {
  lua_State* L = state.L();
  InstallToolFunctions(L, options);
  if (options.sweep) hxlua::InstallSweepFunctions(L);
  const std::string chunkName = "@" + options.script.string();
  if (luaL_loadbuffer(L, source.data(), source.size(), chunkName.c_str()) != 0) {
    std::fprintf(stderr, "hxlua: %s\n", lua_tostring(L, -1));
    lua_pop(L, 1);
    return 1;
  }
  for (const auto& a : options.args) lua_pushstring(L, a.c_str());
  const int base = lua_gettop(L) - static_cast<int>(options.args.size()) - 1;
  try {
    state.ProtectedCall(static_cast<int>(options.args.size()), LUA_MULTRET);
  } catch (const luabind::LuaError& e) {
    if (g_exitCode) return *g_exitCode;
    std::fprintf(stderr, "hxlua: %s\n%s\n", e.what(), e.traceback().c_str());
    return 1;
  }
  int status = 0;
  if (lua_gettop(L) > base && lua_type(L, base + 1) == LUA_TNUMBER) status = static_cast<int>(lua_tointeger(L, base + 1));
  lua_settop(L, base);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = ParseOptions(argc, argv);
  if (!options) {
    PrintUsage(stderr);
    return 2;
  }
  const auto source = options->sweep ? std::optional<std::string>(hxlua::kSweepScript) : ReadFile(options->script);
  if (!source) {
    std::fprintf(stderr, "hxlua: cannot read %s\n", options->script.string().c_str());
    return 2;
  }
  int status = 1;
  try {
    // The settings and profile are read before the sweep moves into its sandbox.
    const auto settings = std::filesystem::absolute(options->settings);
    const auto profile = std::filesystem::absolute(options->profile);
    std::optional<hxlua::SweepSandbox> sandbox;
    std::optional<hxlua::SweepCaseReporter> reporter;
    if (options->sweep) {
      sandbox.emplace();
      reporter.emplace(kSweepStallSeconds);
    }
    hx::ResetProcessState();
    engine::EngineLog::SetEcho(!options->sweep);
    hx::BuildSettings::Load(settings);
    engine::WorldOptions worldOptions;
    worldOptions.clock = std::make_unique<engine::VirtualClock>(1.0 / 60.0);
    if (sandbox) worldOptions.root = sandbox->dataRoot();
    auto world = std::make_unique<engine::World>(std::move(worldOptions));
    native::RegisterHostClasses(engine::java::Registry::Current(), native::HostProfile::Load(profile));
    auto state = std::make_unique<luabind::LuaState>();
    BuildState(*state, *options);
    status = RunScript(*state, *options, *source);
    if (reporter) {
      constexpr std::string_view kTeardown = "disposing the script state and the world";
      hxlua::SweepCaseReporter::Enter(kTeardown.data(), kTeardown.size());
    }
    state->Dispose();
    state.reset();
    hx::ResetProcessState();
    world.reset();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hxlua: %s\n", e.what());
    return 1;
  }
  return status;
}
