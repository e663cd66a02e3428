#include "luabind/registrar.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "luabind/object_access.h"
#include "luabind/object_translator.h"

namespace luabind {
namespace {

using CFn = lua_CFunction;

CFn ToCFn(void* p) { return reinterpret_cast<CFn>(p); }

ClassInfo* UpvalueClass(lua_State* L) { return static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1))); }

// Stops on a destroyed engine object before any member is reached.
void CheckAlive(lua_State* L, const ClassInfo* cls) {
  ObjectBox* box = ObjectTranslator::ToBox(L, 1);
  if (box != nullptr && box->object != nullptr && box->object->destroyed()) {
    lua_pushfstring(L, "attempt to access a destroyed %s object", cls->path.c_str());
    lua_error(L);
  }
}

// Copies the entries of the table at `from` that `into` lacks. From class tables no userdata values are
// taken: light ones (the __class record) are no members, and full ones (objects a script stored) stay
// behind so that every userdata in the index is a getter; lookups that miss find them by a walk.
void MergeMissing(lua_State* L, int into, int from, bool classTable) {
  lua_pushnil(L);
  while (lua_next(L, from) != 0) {
    if (!classTable || lua_touserdata(L, -1) == nullptr) {
      lua_pushvalue(L, -2);
      lua_rawget(L, into);
      const bool present = !lua_isnil(L, -1);
      lua_pop(L, 1);
      if (!present) {
        lua_pushvalue(L, -2);
        lua_pushvalue(L, -2);
        lua_rawset(L, into);
      }
    }
    lua_pop(L, 1);
  }
}

// The flattened instance lookup, in the order a walk would find members: the class table, then its
// getters, then the same for each base. A script's rawset on a class table is seen after the next
// registration change; assignments through the class table are seen at once (they bump the version).
void RebuildIndex(lua_State* L, ClassInfo& cls) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.indexRef);
  const int index = lua_gettop(L);
  // Emptied in place: the table is an upvalue of __index. Clearing fields during a traversal is allowed.
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    lua_pop(L, 1);
    lua_pushvalue(L, -1);
    lua_pushnil(L);
    lua_rawset(L, index);
  }
  for (const ClassInfo* c = &cls; c != nullptr; c = c->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->tableRef);
    MergeMissing(L, index, lua_gettop(L), true);
    lua_pop(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->gettersRef);
    MergeMissing(L, index, lua_gettop(L), false);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  cls.indexVersion = cls.state->Classes().version();
}

// Finds which class of the chain declares a write-only variable, for the error text.
[[noreturn]] void RaiseWriteOnly(lua_State* L, const ClassInfo* cls) {
  for (const ClassInfo* c = cls; c != nullptr; c = c->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->gettersRef);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_isboolean(L, -1)) {
      lua_pushfstring(L, "%s.%s is write-only", c->path.c_str(), lua_tostring(L, 2));
      lua_error(L);
    }
    lua_pop(L, 2);
  }
  lua_pushfstring(L, "%s.%s is write-only", cls->path.c_str(), lua_tostring(L, 2));
  lua_error(L);
  std::abort();  // lua_error does not return
}

// A miss in the flattened index: a userdata value a script stored in a class table of the chain, or nil.
int FindStoredUserdata(lua_State* L, const ClassInfo* cls) {
  for (const ClassInfo* c = cls; c != nullptr; c = c->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->tableRef);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TUSERDATA) return 1;
    lua_pop(L, 2);
  }
  lua_pushnil(L);
  return 1;
}

// Instance __index: one lookup in the flattened table; a getter is called straight away. No C++
// locals with destructors live here, so errors raised by getters pass through cleanly.
int InstanceIndex(lua_State* L) {
  // The getters rely on this check of self: an object userdata, not destroyed.
  ObjectBox* box = ObjectTranslator::ToBox(L, 1);
  if (box == nullptr) return luaL_typerror(L, 1, UpvalueClass(L)->path.c_str());
  // An object's metatable is its class table, so the class is the box's (a direct call of this
  // __index with another class's object reads that object's own class; its getters check their type).
  ClassInfo* cls = box->cls;
  if (box->object != nullptr && box->object->destroyed()) {
    lua_pushfstring(L, "attempt to access a destroyed %s object", cls->path.c_str());
    return lua_error(L);
  }
  if (cls->indexVersion != cls->state->Classes().version()) RebuildIndex(L, *cls);
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(2));
  if (void* getter = lua_touserdata(L, -1)) return reinterpret_cast<InstanceGetterFn>(getter)(L, *box);
  switch (lua_type(L, -1)) {
    case LUA_TBOOLEAN: RaiseWriteOnly(L, cls);
    case LUA_TNIL: return FindStoredUserdata(L, cls);
    default: return 1;
  }
}

int InstanceNewIndex(lua_State* L) {
  const ClassInfo* cls = UpvalueClass(L);
  CheckAlive(L, cls);
  for (const ClassInfo* c = cls; c != nullptr; c = c->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->settersRef);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_islightuserdata(L, -1)) {
      // (self, value), the variable's name above them for the setter's error text.
      CFn setter = ToCFn(lua_touserdata(L, -1));
      lua_settop(L, 3);
      lua_insert(L, 2);
      return setter(L);
    }
    if (lua_isboolean(L, -1)) {
      lua_pushfstring(L, "%s.%s is read-only", c->path.c_str(), lua_tostring(L, 2));
      return lua_error(L);
    }
    lua_pop(L, 2);
  }
  lua_pushfstring(L, "field or property %s does not exist in %s", lua_tostring(L, 2), cls->path.c_str());
  return lua_error(L);
}

// Static __index of a class table: its static getters, then the base classes' tables and getters.
int StaticIndex(lua_State* L) {
  const ClassInfo* cls = UpvalueClass(L);
  for (const ClassInfo* c = cls; c != nullptr; c = c->base) {
    if (c != cls) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, c->tableRef);
      lua_pushvalue(L, 2);
      lua_rawget(L, -2);
      if (!lua_isnil(L, -1)) return 1;
      lua_pop(L, 2);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->staticGettersRef);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_islightuserdata(L, -1)) {
      CFn getter = ToCFn(lua_touserdata(L, -1));
      lua_settop(L, 0);
      return getter(L);
    }
    if (lua_isboolean(L, -1)) {
      lua_pushfstring(L, "%s.%s is write-only", c->path.c_str(), lua_tostring(L, 2));
      return lua_error(L);
    }
    lua_pop(L, 2);
  }
  return 0;
}

int StaticNewIndex(lua_State* L) {
  const ClassInfo* cls = UpvalueClass(L);
  for (const ClassInfo* c = cls; c != nullptr; c = c->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->staticSettersRef);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (lua_islightuserdata(L, -1)) {
      // (value), the variable's name above it for the setter's error text.
      CFn setter = ToCFn(lua_touserdata(L, -1));
      lua_settop(L, 3);
      lua_remove(L, 1);
      lua_insert(L, 1);
      return setter(L);
    }
    if (lua_isboolean(L, -1)) {
      lua_pushfstring(L, "%s.%s is read-only", c->path.c_str(), lua_tostring(L, 2));
      return lua_error(L);
    }
    lua_pop(L, 2);
  }
  // A static library has only its registered members: a stray name is a script mistake, not a new field.
  if (!cls->type) {
    lua_pushfstring(L, "field or property %s does not exist in %s", lua_tostring(L, 2), cls->path.c_str());
    return lua_error(L);
  }
  lua_settop(L, 3);
  lua_rawset(L, 1);
  cls->state->Classes().Touch();
  return 0;
}

int DefaultToString(lua_State* L) {
  const ClassInfo* cls = UpvalueClass(L);
  ObjectBox* box = ObjectTranslator::ToBox(L, 1);
  if (box == nullptr) {
    lua_pushstring(L, cls->path.c_str());
    return 1;
  }
  if (box->object != nullptr) {
    if (box->object->destroyed()) lua_pushstring(L, "null");
    else lua_pushfstring(L, "%s (%s)", box->object->name().c_str(), box->cls->path.c_str());
    return 1;
  }
  lua_pushfstring(L, "%s: %p", box->cls->path.c_str(), box->ptr);
  return 1;
}

int DefaultEquals(lua_State* L) {
  ObjectBox* a = ObjectTranslator::ToBox(L, 1);
  ObjectBox* b = ObjectTranslator::ToBox(L, 2);
  const bool same = a != nullptr && b != nullptr &&
                    (a->object != nullptr ? a->object == b->object : a->ptr == b->ptr);
  lua_pushboolean(L, same ? 1 : 0);
  return 1;
}

// The "invalid arguments" text of the registered entry running now, or none outside one: a function or
// constructor (its name and overload set are its upvalues) or a property setter (run by a class's
// __newindex, which keeps the variable's name above the setter's arguments).
std::optional<std::string> EntryInvalidArgumentsText(lua_State* L) {
  if (lua_type(L, lua_upvalueindex(1)) == LUA_TSTRING && lua_islightuserdata(L, lua_upvalueindex(2))) {
    return static_cast<const OverloadSet*>(lua_touserdata(L, lua_upvalueindex(2)))->errorText;
  }
  lua_Debug ar;
  if (lua_getstack(L, 0, &ar) == 0 || lua_getinfo(L, "f", &ar) == 0) return std::nullopt;
  const CFn running = lua_tocfunction(L, -1);
  lua_pop(L, 1);
  const int nameIndex = running == InstanceNewIndex ? 3 : running == StaticNewIndex ? 2 : 0;
  if (nameIndex == 0 || lua_type(L, nameIndex) != LUA_TSTRING) return std::nullopt;
  return "invalid arguments to method: " + UpvalueClass(L)->path + "." + lua_tostring(L, nameIndex);
}

}  // namespace

void PushNativeError(lua_State* L, const std::exception& error) {
  RecordNativeError(L, std::current_exception());
  if (dynamic_cast<const InvalidObjectArgument*>(&error) != nullptr) {
    if (auto text = EntryInvalidArgumentsText(L)) {
      lua_pushlstring(L, text->data(), text->size());
      return;
    }
  }
  lua_pushstring(L, error.what());
}

void RaiseInvalidArguments(lua_State* L) {
  const auto* set = static_cast<const OverloadSet*>(lua_touserdata(L, lua_upvalueindex(2)));
  lua_pushstring(L, set != nullptr ? set->errorText.c_str() : "invalid arguments");
  lua_error(L);
  std::abort();  // lua_error does not return
}

namespace {

int Dispatch(lua_State* L) {
  const auto* set = static_cast<const OverloadSet*>(lua_touserdata(L, lua_upvalueindex(2)));
  // Strict first, so a text overload wins over a byte-array one for a Lua string.
  for (bool strict : {true, false}) {
    for (const Overload& overload : set->overloads) {
      if (overload.matches(L, strict)) return overload.fn(L);
    }
  }
  lua_pushstring(L, set->errorText.c_str());
  return lua_error(L);
}

int ReadOnlyTable(lua_State* L) {
  lua_pushfstring(L, "%s is read-only", lua_tostring(L, 2));
  return lua_error(L);
}

int IntToEnum(lua_State* L) {
  auto* info = static_cast<EnumInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  const double number = luaL_checknumber(L, 1);
  PushEnum(L, *info, number != number ? 0 : static_cast<int64_t>(number));
  return 1;
}

int NewRef(lua_State* L) {
  lua_newtable(L);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Makes the class table at the top of the stack the class of cls: its registry tables, the instance
// metamethods and the static lookup.
void BuildClassTables(lua_State* L, ClassInfo& cls, bool instances) {
  lua_pushvalue(L, -1);
  cls.tableRef = luaL_ref(L, LUA_REGISTRYINDEX);
  cls.gettersRef = NewRef(L);
  cls.settersRef = NewRef(L);
  cls.staticGettersRef = NewRef(L);
  cls.staticSettersRef = NewRef(L);
  const int table = lua_gettop(L);
  auto setClosure = [&](const char* key, CFn fn) {
    lua_pushlightuserdata(L, &cls);
    lua_pushcclosure(L, fn, 1);
    lua_setfield(L, table, key);
  };
  lua_pushlightuserdata(L, &cls);
  lua_setfield(L, table, "__class");
  if (instances) {
    cls.indexRef = NewRef(L);
    lua_pushlightuserdata(L, &cls);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.indexRef);
    lua_pushcclosure(L, InstanceIndex, 2);
    lua_setfield(L, table, "__index");
    setClosure("__newindex", InstanceNewIndex);
    setClosure("__tostring", DefaultToString);
    if (cls.isEngineObject) {
      lua_pushcfunction(L, DefaultEquals);
      lua_setfield(L, table, "__eq");
    }
  }
  lua_newtable(L);
  lua_pushlightuserdata(L, &cls);
  lua_pushcclosure(L, StaticIndex, 1);
  lua_setfield(L, -2, "__index");
  lua_pushlightuserdata(L, &cls);
  lua_pushcclosure(L, StaticNewIndex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, table);
}

}  // namespace

ClassInfo& OpaqueClass(lua_State* L, size_t slot, std::type_index type) {
  LuaState* state = LuaState::From(L);
  ClassInfo& cls = state->Classes().Declare(slot, type);
  if (cls.tableRef >= 0) return cls;
  cls.state = state;
  cls.name = "object";
  cls.path = "object";
  lua_newtable(L);
  BuildClassTables(L, cls, true);
  lua_pop(L, 1);
  state->Classes().Touch();
  return cls;
}

Registrar::Registrar(LuaState& state) : L_(state.L()), baseTop_(lua_gettop(state.L())) {}

Registrar::~Registrar() { lua_settop(L_, baseTop_); }

void Registrar::Touch() { LuaState::From(L_)->Classes().Touch(); }

Registrar::Scope& Registrar::Current() {
  if (scopes_.empty()) BeginModule("");
  return scopes_.back();
}

const std::string& Registrar::path() const {
  static const std::string kRoot;
  return scopes_.empty() ? kRoot : scopes_.back().path;
}

std::string Registrar::PathOf(const std::string& name) const {
  const std::string& base = path();
  return base.empty() ? name : base + "." + name;
}

void Registrar::PushScopeTable(const std::string& name) {
  const int parent = Current().table;
  lua_pushlstring(L_, name.data(), name.size());
  lua_rawget(L_, parent);
  if (lua_istable(L_, -1)) return;
  lua_pop(L_, 1);
  lua_newtable(L_);
  lua_pushlstring(L_, name.data(), name.size());
  lua_pushvalue(L_, -2);
  lua_rawset(L_, parent);
  Touch();
}

Registrar& Registrar::BeginModule(std::string_view name) {
  if (name.empty()) {
    lua_pushvalue(L_, LUA_GLOBALSINDEX);
    scopes_.push_back(Scope{lua_gettop(L_), std::string()});
    return *this;
  }
  if (scopes_.empty()) BeginModule("");
  size_t start = 0;
  // A dotted name is one scope: EndModule closes all its parts at once.
  const size_t before = scopes_.size();
  while (start <= name.size()) {
    size_t dot = name.find('.', start);
    if (dot == std::string_view::npos) dot = name.size();
    std::string part(name.substr(start, dot - start));
    PushScopeTable(part);
    std::string fullPath = PathOf(part);
    scopes_.push_back(Scope{lua_gettop(L_), fullPath});
    start = dot + 1;
  }
  Scope merged = scopes_.back();
  scopes_.resize(before);
  scopes_.push_back(merged);
  return *this;
}

Registrar& Registrar::EndModule() {
  if (!scopes_.empty()) {
    lua_settop(L_, scopes_.back().table - 1);
    scopes_.pop_back();
  }
  return *this;
}

Registrar& Registrar::BeginStaticClass(const std::string& name) {
  ClassInfo& cls = LuaState::From(L_)->Classes().DeclareStatic(PathOf(name));
  return OpenClass(cls, name, false);
}

Registrar& Registrar::OpenClass(ClassInfo& cls, const std::string& name, bool instances) {
  cls.state = LuaState::From(L_);
  cls.name = name;
  cls.path = PathOf(name);
  if (cls.tableRef >= 0) {
    // Filled again (a lazy type opened twice): same table, and it stays in its module.
    lua_rawgeti(L_, LUA_REGISTRYINDEX, cls.tableRef);
    lua_pushlstring(L_, name.data(), name.size());
    lua_pushvalue(L_, -2);
    lua_rawset(L_, Current().table);
  } else {
    PushScopeTable(name);
    BuildClassTables(L_, cls, instances);
  }
  ClassRegistry& classes = cls.state->Classes();
  classes.Touch();
  classes.LinkBase(cls);
  if (cls.type) classes.LinkWaitingSubclasses(*cls.type);
  // A lazily bound base is bound with its first derived class, so the derived table finds its members.
  if (cls.base == nullptr && cls.baseType) {
    if (auto* opener = classes.LazyOpener(*cls.baseType)) RunLazyOpener(L_, opener);
  }
  scopes_.push_back(Scope{lua_gettop(L_), cls.path, &cls});
  return *this;
}

Registrar& Registrar::EndClass() { return EndModule(); }

Registrar& Registrar::RawFunction(const std::string& name, lua_CFunction fn) {
  Scope& scope = Current();
  lua_pushlstring(L_, name.data(), name.size());
  lua_pushlstring(L_, name.data(), name.size());
  lua_pushcclosure(L_, fn, 1);
  lua_rawset(L_, scope.table);
  Touch();
  return *this;
}

Registrar& Registrar::AddFunction(const std::string& name, Overload overload, bool ctor) {
  Scope& scope = Current();
  OverloadSet& set = LuaState::From(L_)->Classes().Overloads(ClassRegistry::OverloadKey(scope.path, name));
  set.errorText = ctor ? "invalid arguments to ctor method: " + scope.path + ".New"
                       : "invalid arguments to method: " + PathOf(name);
  bool known = false;
  for (const Overload& existing : set.overloads) known = known || existing.fn == overload.fn;
  if (!known) set.overloads.push_back(overload);
  lua_pushlstring(L_, name.data(), name.size());
  lua_pushlstring(L_, name.data(), name.size());
  lua_pushlightuserdata(L_, &set);
  lua_pushcclosure(L_, set.overloads.size() == 1 ? set.overloads.front().checked : Dispatch, 2);
  lua_rawset(L_, scope.table);
  Touch();
  return *this;
}

Registrar& Registrar::AddVariable(const std::string& name, void* getter, lua_CFunction setter,
                                  bool isStatic) {
  Scope& scope = Current();
  ClassInfo* cls = scope.cls;
  if (cls == nullptr) throw std::logic_error("variable " + name + " outside a class");
  auto store = [&](int ref, void* fn) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, ref);
    lua_pushlstring(L_, name.data(), name.size());
    if (fn != nullptr) lua_pushlightuserdata(L_, fn);
    else lua_pushboolean(L_, 0);  // the marker of a one-way variable
    lua_rawset(L_, -3);
    lua_pop(L_, 1);
  };
  store(isStatic ? cls->staticGettersRef : cls->gettersRef, getter);
  store(isStatic ? cls->staticSettersRef : cls->settersRef, setter != nullptr ? ToVoid(setter) : nullptr);
  Touch();
  return *this;
}

Registrar& Registrar::Constant(const std::string& name, double value) {
  Scope& scope = Current();
  lua_pushlstring(L_, name.data(), name.size());
  lua_pushnumber(L_, value);
  lua_rawset(L_, scope.table);
  Touch();
  return *this;
}

Registrar& Registrar::OpenEnum(const std::string& name, EnumInfo& info) {
  info.path = PathOf(name);
  PushScopeTable(name);
  const int table = lua_gettop(L_);
  if (info.tableRef < 0) {
    // IntToEnum is the enumeration's own member; the values sit behind __index so scripts cannot
    // overwrite them.
    lua_pushliteral(L_, "IntToEnum");
    lua_pushlightuserdata(L_, &info);
    lua_pushcclosure(L_, IntToEnum, 1);
    lua_rawset(L_, table);
    lua_newtable(L_);
    lua_pushvalue(L_, -1);
    info.tableRef = luaL_ref(L_, LUA_REGISTRYINDEX);
    lua_newtable(L_);
    lua_pushvalue(L_, -2);
    lua_setfield(L_, -2, "__index");
    lua_pushcfunction(L_, ReadOnlyTable);
    lua_setfield(L_, -2, "__newindex");
    lua_setmetatable(L_, table);
    lua_pop(L_, 1);
    info.cacheRef = NewRef(L_);
    lua_newtable(L_);
    lua_pushcfunction(L_, EnumToInt);
    lua_pushcclosure(L_, EnumIndex, 1);
    lua_setfield(L_, -2, "__index");
    lua_pushcfunction(L_, EnumToString);
    lua_setfield(L_, -2, "__tostring");
    info.metaRef = luaL_ref(L_, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L_, LUA_REGISTRYINDEX, info.tableRef);
  scopes_.push_back(Scope{table, info.path, nullptr, &info, lua_gettop(L_)});
  return *this;
}

Registrar& Registrar::AddEnumValue(const std::string& name, int64_t value) {
  Scope& scope = Current();
  if (scope.enumInfo == nullptr) throw std::logic_error("enum value " + name + " outside an enum");
  scope.enumInfo->names[value] = name;
  lua_pushlstring(L_, name.data(), name.size());
  PushEnum(L_, *scope.enumInfo, value);
  lua_rawset(L_, scope.valuesTable);
  return *this;
}

Registrar& Registrar::EndEnum() { return EndModule(); }

Registrar& Registrar::AddPreload(const std::string& dottedName, lua_CFunction opener) {
  LuaState::From(L_)->AddPreload(dottedName, opener);
  return *this;
}

namespace {

int OpenLazyBody(lua_State* L, std::string_view parent, std::string_view name, void (*registration)(Registrar&)) {
  const int top = lua_gettop(L);
  int tableRef = LUA_NOREF;
  {
    Registrar r(*LuaState::From(L));
    r.BeginModule("");
    if (!parent.empty()) r.BeginModule(parent);
    registration(r);
    r.PushMember(std::string(name));
    tableRef = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_settop(L, top);
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  luaL_unref(L, LUA_REGISTRYINDEX, tableRef);
  return 1;
}

// require marks a module as being loaded before it runs the opener and keeps that mark when the opener
// fails, which would turn every later require into "loop or previous error": the mark goes, so the next
// use runs the opener again.
void ForgetFailedLoad(lua_State* L, std::string_view parent, std::string_view name) {
  const std::string dotted = parent.empty() ? std::string(name) : std::string(parent) + "." + std::string(name);
  lua_getglobal(L, "package");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "loaded");
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, dotted.c_str());
      // LuaJIT's mark reads as a number (older VMs use a light userdata); a loaded module is a table.
      const bool marked = lua_type(L, -1) == LUA_TNUMBER || lua_islightuserdata(L, -1);
      lua_pop(L, 1);
      if (marked) {
        lua_pushnil(L);
        lua_setfield(L, -2, dotted.c_str());
      }
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

}  // namespace

int OpenLazyType(lua_State* L, std::string_view parent, std::string_view name, void (*registration)(Registrar&)) {
  const int results = Guarded(L, [&](lua_State* S) { return OpenLazyBody(S, parent, name, registration); });
  if (results >= 0) return results;
  ForgetFailedLoad(L, parent, name);  // the message stays on top
  return lua_error(L);
}

}  // namespace luabind
