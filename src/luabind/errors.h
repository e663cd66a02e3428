#pragma once
// Errors that cross the boundary between native code and the scripts.
// Native code never raises a Lua error directly: it throws one of these (or any std::exception) and the
// wrapper that the script called turns it into a Lua error once every C++ frame below it has unwound.

#include <stdexcept>
#include <string>

struct lua_State;

namespace luabind {

// A script error seen from native code: a failed chunk, require or call. what() is the Lua message.
class LuaError : public std::runtime_error {
 public:
  explicit LuaError(const std::string& message, std::string traceback = {})
      : std::runtime_error(message), traceback_(std::move(traceback)) {}
  const std::string& traceback() const { return traceback_; }

 private:
  std::string traceback_;
};

// A wrong argument to a bound function, worded as the Lua 5.1 libraries word it.
class ArgError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// nil or a value of another type where an object (a registered class, a native list or map, a byte array)
// is required. At a registered entry the script sees the entry's "invalid arguments to method: ..." text;
// elsewhere (a list's Add, an event) what() is the Lua 5.1 style type error. The argument's number and
// the class expected stay on the exception for tools that inspect the state's last native error.
class InvalidObjectArgument : public ArgError {
 public:
  InvalidObjectArgument(const std::string& message, int argNo, std::string expected)
      : ArgError(message), argNo_(argNo), expected_(std::move(expected)) {}
  int argNo() const { return argNo_; }
  const std::string& expected() const { return expected_; }

 private:
  int argNo_;
  std::string expected_;
};

// The Lua 5.1 name of the value at idx, "no value" past the top.
const char* TypeNameAt(lua_State* L, int idx);

// "bad argument #n to 'f' (expected expected, got <type>)"; argNo 0 is a bad self.
[[noreturn]] void ThrowTypeError(lua_State* L, int idx, int argNo, const char* expected);

// Throws InvalidObjectArgument for the value at idx.
[[noreturn]] void ThrowInvalidObject(lua_State* L, int idx, int argNo, const char* expected);

// The name of the running bound function (its first upvalue), "?" when it has none.
const char* CurrentFunctionName(lua_State* L);

}  // namespace luabind
