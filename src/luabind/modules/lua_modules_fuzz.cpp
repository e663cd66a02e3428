// libFuzzer target for the `struct` and `pb` modules as scripts reach them, through a LuaJIT state.
// The first byte chooses the call; the rest is its input:
//   0 struct.unpack(format, data), the format up to the first zero byte
//   1 struct.pack(format, ...) with a few fixed values
//   2 pb.decode of every test message type; what decodes (64-bit integers as strings) must encode and
//     decode again to the same table
//   3 pb.load of the bytes as a descriptor set, in a state of its own
// Script errors are the expected refusals; a crash, a sanitizer report or a broken round trip is a finding.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include <lua.hpp>

#include "luabind/modules/pb_module.h"
#include "luabind/modules/struct_module.h"

namespace {

constexpr const char* kScript = R"lua(
  local mode, input = ...
  local function same(a, b)
    if type(a) ~= "table" or type(b) ~= "table" then return a == b or (a ~= a and b ~= b) end
    for k, v in pairs(a) do if not same(v, b[k]) then return false end end
    for k in pairs(b) do if a[k] == nil then return false end end
    return true
  end
  if mode == 0 then
    local zero = input:find("\0", 1, true) or (#input + 1)
    pcall(struct.unpack, input:sub(1, math.min(zero - 1, 64)), input:sub(zero + 1))
  elseif mode == 1 then
    pcall(struct.pack, input:sub(1, 64), 1, -2, 3.5, "text", 2^40, 0, "x")
  elseif mode == 2 then
    -- 64-bit integers as numbers are exact only up to 2^53 (one near the int64 limit rounds to 2^63, which
    -- encode rightly refuses), so that form only has to decode; the round trip runs on the exact strings.
    pb.option("int64_as_number")
    for _, name in ipairs(TYPES) do pb.decode(name, input) end
    pb.option("int64_as_string")
    for _, name in ipairs(TYPES) do
      local t = pb.decode(name, input)
      if t ~= nil then
        local ok, again = pcall(pb.encode, name, t)
        if not ok then return false end
        local back = pb.decode(name, again)
        if not same(t, back) then return false end
      end
    end
  end
  return true
)lua";

struct State {
  lua_State* L = luaL_newstate();
  State() {
    luaL_openlibs(L);
    lua_pushcfunction(L, luaopen_struct);
    lua_call(L, 0, 1);
    lua_setglobal(L, "struct");
    lua_pushcfunction(L, luaopen_pb);
    lua_call(L, 0, 1);
    lua_setglobal(L, "pb");
  }
  ~State() { lua_close(L); }
};

lua_State* MainState() {
  static State state;
  static const bool loaded = [] {
    std::ifstream in(HX_PB_DESCRIPTOR_SET, std::ios::binary);
    const std::string set{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    lua_State* L = state.L;
    lua_getglobal(L, "pb");
    lua_getfield(L, -1, "load");
    lua_pushlstring(L, set.data(), set.size());
    lua_call(L, 1, 1);
    if (!lua_toboolean(L, -1)) __builtin_trap();
    lua_pop(L, 2);
    luaL_dostring(L, R"(TYPES = {"hxtest.Player", "hxtest.Item", "hxtest.common.Position", "hxtest.Player.CountersEntry"})");
    return true;
  }();
  (void)loaded;
  return state.L;
}

}  // namespace

// LuaJIT keeps its objects' references in 32-bit form, which the leak checker cannot follow: every object
// a state keeps would look lost. Memory errors are still caught; leaks are the tests' job (a state closes).
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int mode = data[0] % 4;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  if (mode == 3) {
    State fresh;
    lua_getglobal(fresh.L, "pb");
    lua_getfield(fresh.L, -1, "load");
    lua_pushlstring(fresh.L, input.data(), input.size());
    lua_pcall(fresh.L, 1, 0, 0);
    return 0;
  }
  lua_State* L = MainState();
  const int top = lua_gettop(L);
  if (luaL_loadstring(L, kScript) != 0) __builtin_trap();
  lua_pushinteger(L, mode);
  lua_pushlstring(L, input.data(), input.size());
  if (lua_pcall(L, 2, 1, 0) != 0) {
    // An error outside the guarded calls: pb.decode and pb.encode of a decoded table must not raise.
    __builtin_trap();
  }
  if (!lua_toboolean(L, -1)) __builtin_trap();
  lua_settop(L, top);
  return 0;
}
