#pragma once
// Openers of the native Lua libraries linked into the host: Debian's lpeg, lua-cjson and the socket and
// mime cores of lua-socket (their headers do not declare these for us), and our own struct and pb.

struct lua_State;

extern "C" {
int luaopen_lpeg(lua_State* L);
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

#include "luabind/modules/pb_module.h"
#include "luabind/modules/struct_module.h"
