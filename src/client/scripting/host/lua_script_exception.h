#pragma once
// A script error leaving a frame hook: the engine reports it and calls the hook again next frame.

#include <stdexcept>
#include <string>

class LuaScriptException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
