/*
 * Words argument errors in one shared formatter and throws them as C++ exceptions. The function's
 * name comes from the first upvalue of the running closure, so the throwing functions must be
 * called while the bound function is still the one running.
 */
#include "luabind/errors.h"

#include <lua.hpp>

namespace luabind {

const char* TypeNameAt(lua_State* L, int idx) {
  if (lua_type(L, idx) == LUA_TNONE) return "no value";
  return luaL_typename(L, idx);
}

const char* CurrentFunctionName(lua_State* L) {
  const char* name = lua_tostring(L, lua_upvalueindex(1));
  return name != nullptr ? name : "?";
}

namespace {

// idx locates the value on the stack, while argNo is the number shown to the script. With argNo 2,
// expected "table" and a number at idx, a function named Add gives: bad argument #2 to 'Add'
// (table expected, got number).
std::string TypeErrorText(lua_State* L, int idx, int argNo, const char* expected) {
  std::string got = TypeNameAt(L, idx);
  std::string detail = std::string("(") + expected + " expected, got " + got + ")";
  if (argNo == 0) return std::string("calling '") + CurrentFunctionName(L) + "' on bad self " + detail;
  return "bad argument #" + std::to_string(argNo) + " to '" + CurrentFunctionName(L) + "' " + detail;
}

}  // namespace

void ThrowTypeError(lua_State* L, int idx, int argNo, const char* expected) {
  throw ArgError(TypeErrorText(L, idx, argNo, expected));
}

void ThrowInvalidObject(lua_State* L, int idx, int argNo, const char* expected) {
  throw InvalidObjectArgument(TypeErrorText(L, idx, argNo, expected), argNo, expected);
}

}  // namespace luabind
