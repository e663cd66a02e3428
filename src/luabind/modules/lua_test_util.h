#pragma once

// Helpers for the tests of the Lua modules: a fresh state and a script runner.

#include <memory>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "engine/text/hex.h"

namespace luabind::test_util {

struct StateCloser {
  void operator()(lua_State* L) const { lua_close(L); }
};
using StatePtr = std::unique_ptr<lua_State, StateCloser>;

// Deep comparison for scripts: same(a, b) -> true, or false and the path of the first difference.
inline constexpr std::string_view kSameFunction = R"lua(
function same(a, b, path)
  path = path or "value"
  if type(a) ~= "table" or type(b) ~= "table" then
    if a == b then return true end
    return false, path .. ": " .. tostring(a) .. " vs " .. tostring(b)
  end
  for k, v in pairs(a) do
    local ok, err = same(v, b[k], path .. "." .. tostring(k))
    if not ok then return false, err end
  end
  for k in pairs(b) do
    if a[k] == nil then return false, path .. "." .. tostring(k) .. ": only on the right" end
  end
  return true
end
)lua";

inline StatePtr NewState() {
  StatePtr L(luaL_newstate());
  luaL_openlibs(L.get());
  return L;
}

// Calls `open` and stores its result in the global `name`.
inline void OpenModule(lua_State* L, lua_CFunction open, const char* name) {
  lua_pushcfunction(L, open);
  lua_call(L, 0, 1);
  lua_setglobal(L, name);
}

inline void SetGlobalString(lua_State* L, const char* name, std::string_view value) {
  lua_pushlstring(L, value.data(), value.size());
  lua_setglobal(L, name);
}

// Runs a chunk, leaving its first result (or nil) in the global RESULT.
// Returns the error text, or an empty string on success.
inline std::string RunLua(lua_State* L, std::string_view chunk) {
  if (luaL_loadbuffer(L, chunk.data(), chunk.size(), "=test") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
    std::string error = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(error object is not a string)";
    lua_pop(L, 1);
    return error.empty() ? "(empty error)" : error;
  }
  lua_setglobal(L, "RESULT");
  return {};
}

// The global RESULT as a byte string.
inline std::string ResultString(lua_State* L) {
  lua_getglobal(L, "RESULT");
  size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  std::string out = s ? std::string(s, len) : std::string();
  lua_pop(L, 1);
  return out;
}

inline std::string Hex(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    engine::hex::Append(out, c);
    out += ' ';
  }
  return out;
}

}  // namespace luabind::test_util
