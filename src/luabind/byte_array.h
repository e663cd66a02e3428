#pragma once

// The byte-array userdata: every native byte array crosses into Lua as a live
// handle on the shared vector, so changes made in place by native code are seen
// by the script and the other way round.
//
// Script view of a byte array `arr`:
//   #arr                 length
//   arr[i]               byte at 0-based index i (an index outside [0, #arr) is an error)
//   arr[i] = v           store a byte (v an integer in [0, 255]; anything else is an error)
//   tostring(arr)        the contents as a Lua string
//   arr:ToString()       same as tostring(arr)
//   bytes.new(str)       a new byte array holding a copy of str (installed by OpenByteArray)

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct lua_State;

namespace luabind {

using SharedBytes = std::shared_ptr<std::vector<uint8_t>>;

// Pushes a handle on `bytes`; a null pointer is pushed as an empty array.
void PushByteArray(lua_State* L, SharedBytes bytes);

// The vector behind the byte array at `idx`, or null when the value is not a byte array.
SharedBytes ToByteArray(lua_State* L, int idx);

// The bytes of a Lua string or a byte array at `idx`; any other value raises the
// usual Lua type error. The view is valid while the value stays on the stack and,
// for a byte array, while native code does not resize the vector.
std::span<const uint8_t> CheckBytesView(lua_State* L, int idx);

// Registers the metatable (once per state) and the global table `bytes` with `new`.
void OpenByteArray(lua_State* L);

}  // namespace luabind
