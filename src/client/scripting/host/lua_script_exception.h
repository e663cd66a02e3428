#pragma once
// A script error leaving a frame hook: the engine reports it and calls the hook again next frame. It
// carries the script traceback and, as its inner cause, the last native failure that a bound function
// turned into a script error (null when there was none).

#include <exception>
#include <string>

#include "luabind/errors.h"

class LuaScriptException : public luabind::LuaError {
 public:
  explicit LuaScriptException(const std::string& message, std::string traceback = {},
                              std::exception_ptr inner = nullptr)
      : luabind::LuaError(message, std::move(traceback)), inner_(std::move(inner)) {}

  const std::exception_ptr& inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};
