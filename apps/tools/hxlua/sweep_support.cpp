#include "sweep_support.h"

#include <dlfcn.h>
#include <link.h>
#include <lua.hpp>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/type_registry.h"
#include "engine/log/engine_log.h"
#include "luabind/class_registry.h"
#include "luabind/errors.h"
#include "luabind/lua_state.h"
#include "luabind/object_access.h"
#include "luabind/object_translator.h"

namespace hxlua {

// --- The sandbox.

SweepSandbox::SweepSandbox() : previousWorkingFolder_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "hxlua-sweep-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "cannot make the sweep's sandbox folder");
  }
  root_ = pattern;
  std::filesystem::create_directories(root_ / "work");
  std::filesystem::current_path(root_ / "work");
}

SweepSandbox::~SweepSandbox() {
  std::error_code ec;
  std::filesystem::current_path(previousWorkingFolder_, ec);
  std::filesystem::remove_all(root_, ec);
}

// --- The case reporter. The signal handlers read the case from a plain buffer and write it with write(2):
// nothing they do allocates or locks.

namespace {

constexpr size_t kCaseCapacity = 1024;
char g_case[kCaseCapacity] = "setting up";
size_t g_caseLength = std::strlen("setting up");
unsigned g_stallSeconds = 0;
volatile sig_atomic_t g_reportedCrash = 0;

constexpr std::array<int, 5> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction g_previous[NSIG];
struct sigaction g_previousAlarm;
alignas(16) char g_alternateStack[1 << 16];

void WriteText(const char* text, size_t length) {
  while (length > 0) {
    const ssize_t written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

void WriteLine(const char* prefix) {
  WriteText(prefix, std::strlen(prefix));
  WriteText(g_case, g_caseLength);
  WriteText("\n", 1);
}

void ReportCrashOnce() {
  if (g_reportedCrash != 0) return;
  g_reportedCrash = 1;
  WriteLine("hxlua --sweep: crashed in: ");
}

// Reports, then gives the signal back to whoever handled it before (the sanitizer's handler, or the
// default action): returning re-runs the faulting instruction, or lets abort() go on.
void OnFatalSignal(int signal) {
  ReportCrashOnce();
  sigaction(signal, &g_previous[signal], nullptr);
}

// A sanitizer's report (built with them) ends the process through the sanitizer's own exit, which runs its
// death callback. The address and the undefined-behaviour runtimes each keep one: set it in every loaded one.
using DeathCallbackSetter = void (*)(void (*)());
void SetDeathCallbackIn(void* library, void (*callback)()) {
  void* symbol = dlsym(library, "__sanitizer_set_death_callback");
  if (symbol != nullptr) reinterpret_cast<DeathCallbackSetter>(symbol)(callback);
}
void SetSanitizerDeathCallbacks(void (*callback)()) {
  SetDeathCallbackIn(RTLD_DEFAULT, callback);  // a runtime linked into the executable
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "san") == nullptr) return 0;
        void* library = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
        if (library == nullptr) return 0;
        SetDeathCallbackIn(library, *static_cast<void (**)()>(data));
        dlclose(library);
        return 0;
      },
      &callback);
}

void OnAlarm(int) { WriteLine("hxlua --sweep: a case runs long, still in: "); }

void ArmStallTimer() {
  itimerval timer{};
  timer.it_value.tv_sec = g_stallSeconds;
  timer.it_interval.tv_sec = g_stallSeconds;
  setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

SweepCaseReporter::SweepCaseReporter(unsigned stallSeconds) {
  g_stallSeconds = stallSeconds;
  stack_t stack{};
  stack.ss_sp = g_alternateStack;
  stack.ss_size = sizeof(g_alternateStack);
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kFatalSignals) sigaction(signal, &action, &g_previous[signal]);
  struct sigaction alarm {};
  alarm.sa_handler = OnAlarm;
  alarm.sa_flags = SA_RESTART;  // the stall report must not make a system call of the case fail
  sigemptyset(&alarm.sa_mask);
  sigaction(SIGALRM, &alarm, &g_previousAlarm);
  SetSanitizerDeathCallbacks(ReportCrashOnce);
  ArmStallTimer();
}

SweepCaseReporter::~SweepCaseReporter() {
  itimerval off{};
  setitimer(ITIMER_REAL, &off, nullptr);
  sigaction(SIGALRM, &g_previousAlarm, nullptr);
  for (int signal : kFatalSignals) sigaction(signal, &g_previous[signal], nullptr);
  SetSanitizerDeathCallbacks(nullptr);
}

void SweepCaseReporter::Enter(const char* text, size_t length) {
  length = std::min(length, kCaseCapacity - 1);
  g_caseLength = 0;  // a signal between the two writes sees an empty case, never a torn one
  std::memcpy(g_case, text, length);
  g_caseLength = length;
  if (g_stallSeconds > 0) ArmStallTimer();
}

// --- The script's view into the bound tree.

namespace {

luabind::ClassRegistry& Classes(lua_State* L) { return luabind::LuaState::From(L)->Classes(); }

// The class record behind the class table at idx, or null.
const luabind::ClassInfo* RecordOf(lua_State* L, int idx) {
  if (!lua_istable(L, idx)) return nullptr;
  lua_pushliteral(L, "__class");
  lua_rawget(L, idx < 0 ? idx - 1 : idx);
  const void* p = lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr;
  lua_pop(L, 1);
  return p != nullptr ? Classes(L).FindClassRecord(p) : nullptr;
}

// Pushes an array of the names in the registry table ref whose member exists (not a one-way marker).
void PushNames(lua_State* L, int ref) {
  lua_newtable(L);
  if (ref < 0) return;
  const int out = lua_gettop(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  const int table = lua_gettop(L);
  int count = 0;
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_islightuserdata(L, -1)) {
      lua_pushvalue(L, -2);
      lua_rawseti(L, out, ++count);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

// record(classTable) -> {path, instances, getters, setters, staticGetters, staticSetters} or nil.
int Record(lua_State* L) {
  const luabind::ClassInfo* cls = RecordOf(L, 1);
  if (cls == nullptr) return 0;
  lua_newtable(L);
  lua_pushstring(L, cls->path.c_str());
  lua_setfield(L, -2, "path");
  lua_pushboolean(L, cls->type.has_value() ? 1 : 0);
  lua_setfield(L, -2, "instances");
  PushNames(L, cls->gettersRef);
  lua_setfield(L, -2, "getters");
  PushNames(L, cls->settersRef);
  lua_setfield(L, -2, "setters");
  PushNames(L, cls->staticGettersRef);
  lua_setfield(L, -2, "staticGetters");
  PushNames(L, cls->staticSettersRef);
  lua_setfield(L, -2, "staticSetters");
  return 1;
}

// overloads(f) -> one callable per native signature of a registered function entry (each behind its own
// argument-count check, with the entry's name and error text), or nil for any other value.
int Overloads(lua_State* L) {
  if (lua_tocfunction(L, 1) == nullptr) return 0;
  if (lua_getupvalue(L, 1, 1) == nullptr) return 0;
  const bool named = lua_type(L, -1) == LUA_TSTRING;
  lua_pop(L, 1);
  if (!named || lua_getupvalue(L, 1, 2) == nullptr) return 0;
  const void* p = lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr;
  lua_pop(L, 1);
  const luabind::OverloadSet* set = p != nullptr ? Classes(L).FindOverloadSet(p) : nullptr;
  if (set == nullptr) return 0;
  lua_createtable(L, static_cast<int>(set->overloads.size()), 0);
  for (size_t i = 0; i < set->overloads.size(); ++i) {
    lua_getupvalue(L, 1, 1);
    lua_getupvalue(L, 1, 2);
    lua_pushcclosure(L, set->overloads[i].checked, 2);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

// refused() -> what the latest native failure was: "object", argument number, class expected (an object
// argument refused); "argument", message (another conversion); "native", message; or nothing.
int Refused(lua_State* L) {
  const std::exception_ptr error = luabind::LuaState::From(L)->lastNativeError();
  if (!error) return 0;
  try {
    std::rethrow_exception(error);
  } catch (const luabind::InvalidObjectArgument& e) {
    lua_pushliteral(L, "object");
    lua_pushinteger(L, e.argNo());
    lua_pushstring(L, e.expected().c_str());
    return 3;
  } catch (const luabind::ArgError& e) {
    lua_pushliteral(L, "argument");
    lua_pushstring(L, e.what());
    return 2;
  } catch (const std::exception& e) {
    lua_pushliteral(L, "native");
    lua_pushstring(L, e.what());
    return 2;
  } catch (...) {
    lua_pushliteral(L, "native");
    return 1;
  }
}

int Forget(lua_State* L) {
  luabind::LuaState::From(L)->RecordNativeError(nullptr);
  return 0;
}

// classof(value) -> the script path of the object's class, or nil for what is no object.
int ClassOf(lua_State* L) {
  const luabind::ObjectBox* box = luabind::ObjectTranslator::ToBox(L, 1);
  if (box == nullptr || box->cls == nullptr) return 0;
  lua_pushstring(L, box->cls->path.c_str());
  return 1;
}

// isa(value, classTable) -> whether the object can stand where that class is asked for.
int IsA(lua_State* L) {
  const luabind::ObjectBox* box = luabind::ObjectTranslator::ToBox(L, 1);
  const luabind::ClassInfo* cls = RecordOf(L, 2);
  lua_pushboolean(L, box != nullptr && cls != nullptr && luabind::CastBox(*box, cls) != nullptr ? 1 : 0);
  return 1;
}

int ComponentTypes(lua_State* L) {
  const auto names = engine::TypeRegistry::Instance().Names();
  lua_createtable(L, static_cast<int>(names.size()), 0);
  for (size_t i = 0; i < names.size(); ++i) {
    lua_pushstring(L, names[i].c_str());
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

// What the script host does over many frames, at once: the garbage collected, the native objects the
// script dropped released, the engine log's latest messages dropped (texts the cases logged, a 1 MiB
// argument among them). No game runs here to do it.
int Release(lua_State* L) {
  luabind::LuaState* state = luabind::LuaState::From(L);
  state->CollectAll();  // also finds every object whose userdata went
  state->ReleaseQueued();
  state->Translator().Release(state->Translator().PendingCount());
  engine::EngineLog::ClearRecent();
  return 0;
}

int Case(lua_State* L) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  SweepCaseReporter::Enter(text, length);
  return 0;
}

}  // namespace

void InstallSweepFunctions(lua_State* L) {
  lua_getglobal(L, "hxlua");
  lua_newtable(L);
  const luaL_Reg functions[] = {{"record", Record},   {"overloads", Overloads},
                                {"refused", Refused}, {"forget", Forget},
                                {"classof", ClassOf}, {"isa", IsA},
                                {"componenttypes", ComponentTypes}, {"case", Case},
                                {"release", Release}};
  for (const luaL_Reg& f : functions) {
    lua_pushcfunction(L, f.func);
    lua_setfield(L, -2, f.name);
  }
  lua_setfield(L, -2, "sweep");
  lua_pop(L, 1);
}

}  // namespace hxlua
