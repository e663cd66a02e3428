/*
 * Runs one Lua VM for the host: it hooks the allocator, loads modules through a host callback and
 * turns script failures into exceptions or status codes. The hook's user data carries the owning
 * LuaState, which is how the C functions called by Lua get back to it through From. One-off calls
 * go through ProtectedCall, which throws LuaError, while frame events go through RunEvent, which
 * returns a status. FinishOnMainThread comes before Start, and Dispose closes the VM.
 */
#include "luabind/lua_state.h"

#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "engine/log/engine_log.h"
#include "luabind/base_script.h"
#include "luabind/base_types.h"
#include "luabind/byte_array.h"
#include "luabind/errors.h"
#include "luabind/script_logger.h"
#include "luabind/script_routines.h"
#include "luabind/type_object.h"
#include "luabind/value_types.h"

namespace luabind {
namespace {

std::atomic<uint64_t> gGeneration{0};

// Module names reach the host as paths: "NetWork.Protocol" -> "NetWork/Protocol"; "x.lua" stays.
std::string ModulePath(std::string name) {
  // Only a final ".lua" keeps its dot: "a.b.lua" has end 3 and becomes "a/b.lua". The size test
  // comes first, so size() - 4 cannot wrap around for a shorter name.
  const bool hasExtension = name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0;
  const size_t end = hasExtension ? name.size() - 4 : name.size();
  for (size_t i = 0; i < end; ++i) {
    if (name[i] == '.') name[i] = '/';
  }
  return name;
}

// Loads the chunk of a module through the host; pushes the chunk or an error text. Returns false on error.
bool LoadThroughHook(lua_State* L, LuaState& state, const std::string& name, const std::string& chunkName) {
  std::vector<uint8_t> bytes;
  try {
    bytes = state.ReadModule(name);
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
    return false;
  }
  const std::string label = "@" + chunkName;
  const int status = luaL_loadbuffer(L, reinterpret_cast<const char*>(bytes.data()), bytes.size(), label.c_str());
  return status == 0;
}

int Searcher(lua_State* L) {
  LuaState* state = LuaState::From(L);
  const char* raw = lua_tostring(L, 1);
  if (state == nullptr || raw == nullptr) return 0;
  bool loaded = false;
  {
    // The strings live in an inner block so that they are destroyed before the Lua calls below,
    // which may jump out on an error. LoadFile and DoFile do the same.
    const std::string name = raw;
    const std::string path = ModulePath(name);
    try {
      loaded = LoadThroughHook(L, *state, path, path);
    } catch (const std::exception& e) {
      lua_pushstring(L, e.what());
    }
  }
  if (loaded) return 1;
  // A miss is a message for require's report, so other searchers may still answer.
  lua_pushfstring(L, "\n\t%s", lua_tostring(L, -1));
  return 1;
}

int LoadFile(lua_State* L) {
  LuaState* state = LuaState::From(L);
  const char* raw = luaL_checkstring(L, 1);
  bool loaded = false;
  {
    const std::string name = raw;
    try {
      loaded = LoadThroughHook(L, *state, name, name);
    } catch (const std::exception& e) {
      lua_pushstring(L, e.what());
    }
  }
  if (loaded) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int DoFile(lua_State* L) {
  LuaState* state = LuaState::From(L);
  const char* raw = luaL_checkstring(L, 1);
  bool loaded = false;
  {
    const std::string name = raw;
    try {
      loaded = LoadThroughHook(L, *state, name, name);
    } catch (const std::exception& e) {
      lua_pushstring(L, e.what());
    }
  }
  if (!loaded) return lua_error(L);
  // Counts what lies below the chunk. With the name at 1 and the chunk at 2, base is 1; a chunk
  // returning 7 leaves it at 2, so one result goes back.
  const int base = lua_gettop(L) - 1;
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base;
}

// Error handler of every protected call: the message as text, so native callers always get one; the
// script traceback at the point of failure is kept on the state for whoever reports the error.
int ErrorHandler(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  // Strings and numbers are taken as they are, then __tostring is tried, then the fixed text. The
  // result of __tostring stays on the stack, which keeps message valid.
  if (message == nullptr && luaL_callmeta(L, 1, "__tostring")) message = lua_tostring(L, -1);
  if (message == nullptr) message = "(error object is not a string)";
  if (LuaState* state = LuaState::From(L)) {
    // Level 1 leaves this handler out of the trace. It has to be taken here, because the script's
    // frames are gone once lua_pcall returns.
    luaL_traceback(L, L, nullptr, 1);
    state->SetLastTraceback(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  lua_pushstring(L, message);
  return 1;
}

// Splits "a.b.c" and pushes the value at that path (nil on a miss).
void PushDotted(lua_State* L, const std::string& path) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  size_t start = 0;
  // For "a.b" the keys are "a" (start 0, dot 1) and "b" (start 2, dot 3); start 4 then ends the
  // loop. The type test comes before each key, so the last value may be of any type, while a nil
  // or a number in the middle gives nil.
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    if (dot == std::string::npos) dot = path.size();
    if (!lua_istable(L, -1) && !lua_isuserdata(L, -1)) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    lua_pushlstring(L, path.data() + start, dot - start);
    lua_gettable(L, -2);
    lua_remove(L, -2);
    start = dot + 1;
  }
}

}  // namespace

void ResetStatics() {
  gGeneration.store(0);
  ResetScriptLogger();
}

std::string QuotedLuaString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    // As a signed char, a UTF-8 byte from 0x80 up would be negative and pass the < 0x20 test;
    // unsigned, it is copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      // Three digits always: a digit that follows must not join the escape.
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(byte));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

void RecordNativeError(lua_State* L, std::exception_ptr error) {
  if (LuaState* state = LuaState::From(L)) state->RecordNativeError(std::move(error));
}

LuaState::LuaState() : generation_(gGeneration.fetch_add(1) + 1) {
  L_ = luaL_newstate();
  if (L_ == nullptr) throw std::runtime_error("cannot create a Lua state");
  hook_.alloc = lua_getallocf(L_, &hook_.data);
  hook_.state = this;
  // From can find this state from here on. boxBlockSize is still 0, so no free is reported to
  // translator_, which is created only afterwards.
  lua_setallocf(L_, HookedAlloc, &hook_);
  link_ = std::make_shared<StateLink>(L_, generation_);
  translator_ = std::make_unique<ObjectTranslator>(L_);
  LearnBoxBlock();
  lua_pushcfunction(L_, ErrorHandler);
  tracebackRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
}

LuaState::~LuaState() { Dispose(); }

void* LuaState::HookedAlloc(void* ud, void* ptr, size_t oldSize, size_t newSize) {
  auto* hook = static_cast<AllocatorHook*>(ud);
  // Reported before the real free, while the block can still be read. Size is the only test, so
  // other blocks of the same size are reported too.
  if (newSize == 0 && oldSize == hook->boxBlockSize && ptr != nullptr) hook->state->translator_->BoxBlockFreed(ptr);
  void* block = hook->alloc(hook->data, ptr, oldSize, newSize);
  if (hook->recordBlock && ptr == nullptr) {
    hook->lastBlock = block;
    hook->lastBlockSize = newSize;
  }
  return block;
}

void LuaState::LearnBoxBlock() {
  // A userdata of an object box's size, made with the allocator watching: the block it got shows the
  // VM's header before the payload (the stack is grown first, so the userdata's block is the last new one).
  lua_checkstack(L_, 4);
  hook_.recordBlock = true;
  void* payload = lua_newuserdata(L_, sizeof(ObjectBox));
  hook_.recordBlock = false;
  *static_cast<ObjectBox*>(payload) = ObjectBox{};
  lua_pop(L_, 1);
  translator_->LearnBoxBlock(hook_.lastBlock, hook_.lastBlockSize, payload);
  hook_.boxBlockSize = translator_->BoxBlockSize();
}

LuaState* LuaState::From(lua_State* L) {
  void* ud = nullptr;
  // The function pointer proves that ud is an AllocatorHook; a VM with another allocator gives
  // null. Coroutines share their VM's allocator, so L may be one of them.
  if (lua_getallocf(L, &ud) != HookedAlloc) return nullptr;
  return static_cast<AllocatorHook*>(ud)->state;
}

void LuaState::FinishOnMainThread() {
  translator_->SetResultReleaseThread(std::this_thread::get_id());
  luaL_openlibs(L_);
  lua_getglobal(L_, "package");
  lua_pushliteral(L_, "");
  lua_setfield(L_, -2, "path");
  lua_pushliteral(L_, "");
  lua_setfield(L_, -2, "cpath");
  // The hook sits right after the preload searcher, so preloads win and the file searchers never run.
  lua_getfield(L_, -1, "loaders");
  const int count = static_cast<int>(lua_objlen(L_, -1));
  // Moves from the top down so that no entry is overwritten: with four loaders, 4 goes to 5, 3 to
  // 4 and 2 to 3, which frees slot 2.
  for (int i = count; i >= 2; --i) {
    lua_rawgeti(L_, -1, i);
    lua_rawseti(L_, -2, i + 1);
  }
  lua_pushcfunction(L_, Searcher);
  lua_rawseti(L_, -2, 2);
  lua_pop(L_, 2);
  lua_register(L_, "loadfile", LoadFile);
  lua_register(L_, "dofile", DoFile);
  OpenByteArray(L_);
  OpenTypeOf(L_);
}

void LuaState::Start() {
  DoString(BaseScript(), "luabind/base");
  CacheHandles();
  CacheValueMetatables(L_);
  RegisterBaseTypes(*this);
}

void LuaState::CacheHandles() {
  auto cache = [this](const char* name, int& ref) {
    lua_getglobal(L_, name);
    // The reference is to the function itself, so assigning a new global Update later does not
    // change what RunUpdate calls. A value that is not a function is popped and -2 (LUA_NOREF)
    // stays; RunEvent then fetches nil and its call fails with a status.
    ref = lua_isfunction(L_, -1) ? luaL_ref(L_, LUA_REGISTRYINDEX) : (lua_pop(L_, 1), -2);
  };
  cache("Update", updateRef_);
  cache("LateUpdate", lateUpdateRef_);
  cache("FixedUpdate", fixedUpdateRef_);
}

void LuaState::Dispose() {
  if (L_ == nullptr) return;
  auto lock = Lock();
  // The routines' tasks live in the world, which may outlast the state: end them while the VM exists.
  if (routines_) routines_->StopAll();
  link_->MarkDead();
  // The VM's own allocator again, so closing releases its arena the way it was made.
  lua_setallocf(L_, hook_.alloc, hook_.data);
  lua_close(L_);
  L_ = nullptr;
  translator_->ReleaseAll();
}

std::vector<uint8_t> LuaState::ReadModule(const std::string& name) const {
  if (!loader_) throw std::runtime_error("no module '" + name + "' (no script loader)");
  // No value means not found, but an empty vector is a module: it compiles to a chunk that does
  // nothing, and require then gives true.
  auto bytes = loader_(name);
  if (!bytes) throw std::runtime_error("no module '" + name + "' in the script loader");
  return std::move(*bytes);
}

void LuaState::PushErrorHandler() { lua_rawgeti(L_, LUA_REGISTRYINDEX, tracebackRef_); }

void LuaState::ProtectedCall(int nargs, int nresults) {
  // With one argument and a top of 3, the function is at 2. The handler is inserted there, which
  // moves the function to 3 and the argument to 4.
  const int fnIndex = lua_gettop(L_) - nargs;
  PushErrorHandler();
  lua_insert(L_, fnIndex);
  // Lua skips the handler for some failures, such as running out of memory; without this the error
  // would carry an older traceback.
  lastTraceback_.clear();
  const int status = lua_pcall(L_, nargs, nresults, fnIndex);
  lua_remove(L_, fnIndex);
  if (status != 0) {
    std::string message = lua_tostring(L_, -1) != nullptr ? lua_tostring(L_, -1) : "unknown Lua error";
    lua_pop(L_, 1);
    throw LuaError(message, lastTraceback_);
  }
}

void LuaState::DoString(std::string_view chunk, const std::string& chunkName) {
  const int top = lua_gettop(L_);
  // A chunk that does not compile never reaches ProtectedCall, so its LuaError is built from the
  // message alone.
  if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), chunkName.c_str()) != 0) {
    std::string message = lua_tostring(L_, -1);
    lua_settop(L_, top);
    throw LuaError(message);
  }
  ProtectedCall(0, 0);
}

void LuaState::Require(const std::string& name) {
  lua_getglobal(L_, "require");
  lua_pushstring(L_, name.c_str());
  ProtectedCall(1, 0);
}

void LuaState::OpenLibrary(int (*opener)(lua_State*), const std::string& name) {
  lua_pushcfunction(L_, opener);
  if (!name.empty()) lua_pushstring(L_, name.c_str());
  ProtectedCall(name.empty() ? 0 : 1, 1);
  // A nil result is not stored even when there is a name, so an entry the opener itself put in
  // package.loaded survives.
  if (name.empty() || lua_isnil(L_, -1)) {
    lua_pop(L_, 1);
    return;
  }
  SetLoaded(name);
}

void LuaState::AddPreload(const std::string& name, int (*opener)(lua_State*)) {
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "preload");
  lua_pushcfunction(L_, opener);
  lua_setfield(L_, -2, name.c_str());
  lua_pop(L_, 2);
}

void LuaState::AddSearchPath(const std::string& folder) {
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "path");
  std::string path = folder + "/?.lua;" + (lua_tostring(L_, -1) != nullptr ? lua_tostring(L_, -1) : "");
  lua_pop(L_, 1);
  lua_pushstring(L_, path.c_str());
  lua_setfield(L_, -2, "path");
  lua_pop(L_, 1);
}

void LuaState::PushLoaded(const std::string& name) {
  // The registry's _LOADED is the table require itself uses, so this works even if a script
  // assigns something else to package.loaded.
  lua_getfield(L_, LUA_REGISTRYINDEX, "_LOADED");
  lua_getfield(L_, -1, name.c_str());
  lua_remove(L_, -2);
}

void LuaState::SetLoaded(const std::string& name) {
  lua_getfield(L_, LUA_REGISTRYINDEX, "_LOADED");
  lua_insert(L_, -2);
  lua_setfield(L_, -2, name.c_str());
  lua_pop(L_, 1);
}

LuaFunction LuaState::GetFunction(const std::string& dottedName, bool logMiss) {
  if (L_ == nullptr) return {};
  PushDotted(L_, dottedName);
  LuaFunction fn;
  // The handle leaves the value on the stack, so the one pop below serves hits and misses.
  if (lua_isfunction(L_, -1)) fn = LuaFunction(L_, -1);
  else if (logMiss && logEnabled_) engine::EngineLog::Warning("Lua function " + dottedName + " not exists");
  lua_pop(L_, 1);
  return fn;
}

LuaTable LuaState::GetTable(const std::string& dottedName, bool logMiss) {
  if (L_ == nullptr) return {};
  PushDotted(L_, dottedName);
  LuaTable table;
  if (lua_istable(L_, -1)) table = LuaTable(L_, -1);
  else if (logMiss && logEnabled_) engine::EngineLog::Warning("Lua table " + dottedName + " not exists");
  lua_pop(L_, 1);
  return table;
}

LuaTable LuaState::NewTable() {
  lua_newtable(L_);
  LuaTable table(L_, -1);
  lua_pop(L_, 1);
  return table;
}

int LuaState::RunEvent(int ref, int nargs) {
  // Stack on entry: handler, args. The function goes between them.
  const int handler = lua_gettop(L_) - nargs;
  // For RunUpdate on an empty stack the handler is at 1 and the arguments at 2 and 3; the function
  // lands at 4 and moves to 2. The handler stays for the caller to pop.
  lua_rawgeti(L_, LUA_REGISTRYINDEX, ref);
  lua_insert(L_, handler + 1);
  return lua_pcall(L_, nargs, 0, handler);
}

int LuaState::RunUpdate(float deltaTime, float unscaledDeltaTime) {
  PushErrorHandler();
  lua_pushnumber(L_, deltaTime);
  lua_pushnumber(L_, unscaledDeltaTime);
  return RunEvent(updateRef_, 2);
}

int LuaState::RunLateUpdate() {
  PushErrorHandler();
  return RunEvent(lateUpdateRef_, 0);
}

int LuaState::RunFixedUpdate(float fixedDeltaTime) {
  PushErrorHandler();
  lua_pushnumber(L_, fixedDeltaTime);
  return RunEvent(fixedUpdateRef_, 1);
}

void LuaState::Pop(int count) { lua_pop(L_, count); }
int LuaState::Top() const { return lua_gettop(L_); }
void LuaState::SetTop(int top) { lua_settop(L_, top); }

std::string LuaState::ToString(int idx) const {
  size_t length = 0;
  // The explicit length keeps text with zero bytes whole. A number is converted to a string in
  // place on the stack.
  const char* text = lua_tolstring(L_, idx, &length);
  return text != nullptr ? std::string(text, length) : std::string();
}

void LuaState::LogWarning(const std::string& text) const { engine::EngineLog::Warning(text); }

bool LuaState::CheckTop() {
  const int top = lua_gettop(L_);
  if (top == 0) return true;
  engine::EngineLog::Warning("Lua stack top is " + std::to_string(top));
  return false;
}

void LuaState::ReleaseQueued() {
  if (L_ == nullptr) return;
  // Dropping a handle only queues its reference, since that may happen on another thread; the
  // registry is changed here.
  for (int ref : link_->TakePending()) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
}

void LuaState::StepCollect() {
  if (L_ == nullptr) return;
  const size_t released = translator_->Release(SIZE_MAX);
  if (collectLogEnabled_ && released > 0) {
    engine::EngineLog::Log("released " + std::to_string(released) + " native objects");
  }
}

void LuaState::CollectAll() {
  if (L_ == nullptr) return;
  lua_gc(L_, LUA_GCCOLLECT, 0);
}

void LuaState::CollectStep(int stepSize) {
  if (L_ != nullptr) lua_gc(L_, LUA_GCSTEP, stepSize);
}

}  // namespace luabind
