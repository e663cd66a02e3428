/*
 * Holds Lua values for native code through registry references and pushes them back for calls and
 * field access. Copies of a handle share one holder, so the reference is queued for release when
 * the last copy goes. The link and generation stored with it decide whether the number may still
 * be used.
 */
#include "luabind/function_handle.h"

#include <lua.hpp>

#include "luabind/errors.h"
#include "luabind/lua_state.h"

namespace luabind {

LuaRef::LuaRef(lua_State* L, int idx) {
  LuaState* state = LuaState::From(L);
  // nil takes no reference: the handle stays empty, and Alive reports it just like a dead one.
  if (state == nullptr || lua_isnoneornil(L, idx)) return;
  // luaL_ref pops what it stores, so it is given a copy and the caller's value stays in place.
  lua_pushvalue(L, idx);
  holder_ = std::make_shared<Holder>();
  holder_->ref = luaL_ref(L, LUA_REGISTRYINDEX);
  holder_->link = state->link();
  holder_->generation = state->generation();
}

bool LuaRef::Alive() const { return holder_ && holder_->link->Alive(holder_->generation); }

lua_State* LuaRef::L() const { return holder_ ? holder_->link->L() : nullptr; }

bool LuaRef::Push(lua_State* L) const {
  if (!Alive()) {
    if (L != nullptr) lua_pushnil(L);
    return false;
  }
  // The number has meaning only in the state that issued it, hence the Alive check first.
  lua_rawgeti(L, LUA_REGISTRYINDEX, holder_->ref);
  return true;
}

bool LuaRef::RefersToSame(const LuaRef& other) const {
  // Empty or dead handles never match here, not even two copies of one handle, which operator==
  // does call equal.
  if (!Alive() || !other.Alive() || L() != other.L()) return false;
  lua_State* L = this->L();
  Push(L);
  other.Push(L);
  const bool same = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return same;
}

void ProtectedCallIn(lua_State* L, int nargs, int nresults) {
  LuaState* state = LuaState::From(L);
  if (state == nullptr) throw LuaError("not a bound Lua state");
  state->ProtectedCall(nargs, nresults);
}

int LuaFunction::TopOf(lua_State* L) { return lua_gettop(L); }
void LuaFunction::RestoreTop(lua_State* L, int top) { lua_settop(L, top); }

bool LuaTable::PushField(const std::string& key) const {
  lua_State* L = this->L();
  if (!Push(L)) return false;
  lua_getfield(L, -1, key.c_str());
  // Takes the table out from under the field, leaving one value for the caller to pop.
  lua_remove(L, -2);
  return true;
}

void LuaTable::PopValues(lua_State* L, int n) { lua_pop(L, n); }

void LuaTable::SetFieldAndPop(lua_State* L, const std::string& key) {
  lua_setfield(L, -2, key.c_str());
  lua_pop(L, 1);
}

LuaFunction LuaTable::GetFunction(const std::string& key) const {
  if (!PushField(key)) return {};
  lua_State* L = this->L();
  LuaFunction fn;
  // A missing field or one of another type gives an empty handle, and invoking that returns R{}
  // without a call.
  if (lua_isfunction(L, -1)) fn = LuaFunction(L, -1);
  lua_pop(L, 1);
  return fn;
}

}  // namespace luabind
