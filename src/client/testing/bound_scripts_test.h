#pragma once
// Test-only: a shell test with a Lua state on the main thread and the whole script registry bound, as the
// game's scripts see it.

#include <memory>
#include <string>

#include <lua.hpp>

#include "client/scripting/binder/lua_binder.h"
#include "client/testing/client_test_env.h"
#include "luabind/lua_state.h"
#include "luabind/lua_state_test_util.h"
#include "luabind/stack.h"

namespace hx::testing {

class BoundScriptsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    state_.FinishOnMainThread();
    state_.Start();
    auto lock = state_.Lock();
    LuaBinder::Bind(state_);
  }
  void TearDown() override {
    state_.Dispose();
    ShellTest::TearDown();
  }

  // The text of a script expression.
  std::string Eval(const std::string& expr) { return luabind::testing::Eval(state_, expr); }
  // The error text of a chunk, or the empty text when it runs.
  std::string ErrorOf(const std::string& chunk) { return luabind::testing::ErrorOf(state_, chunk); }
  template <typename T>
  void SetGlobal(const char* name, const std::shared_ptr<T>& value) {
    luabind::Stack<std::shared_ptr<T>>::Push(state_.L(), value);
    lua_setglobal(state_.L(), name);
  }

  luabind::LuaState state_;
};

}  // namespace hx::testing
