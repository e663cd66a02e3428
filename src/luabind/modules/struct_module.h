#pragma once

// The `struct` Lua module: packing of binary data in the manner of the classic
// Lua 5.1 struct library.
//
//   struct.pack(fmt, v1, v2, ...)   -> string
//   struct.unpack(fmt, data [, pos]) -> v1, v2, ..., next position (data: string or byte array;
//                                      pos is 1-based, default 1)
//   struct.size(fmt)                 -> size in bytes (formats with 's' or 'c0' have none)
//
// Format letters:
//   '>' big endian   '<' little endian   '=' native endian
//   '!n' maximum alignment n (a power of 2; '!' alone means the native maximum, 8);
//        the default is 1, i.e. no alignment
//   'x' one byte of padding   ' ' ignored
//   'b'/'B' signed/unsigned char   'h'/'H' short   'l'/'L' long   'T' size_t
//   'in'/'In' signed/unsigned integer of n bytes (1..32, default sizeof(int))
//   'f' float   'd' double
//   's' zero-terminated string   'cn' n characters (default 1); 'c0' packs the whole
//       string and, when unpacking, takes its length from the integer read just before it
//       (that integer is then not returned)
//
// Integers are Lua numbers. Packing truncates a value to the field width; NaN, infinities and
// values outside the 64-bit range are errors. Short data and bad formats are Lua errors.
// luaopen_struct returns the module table and sets no global.

struct lua_State;

extern "C" int luaopen_struct(lua_State* L);
