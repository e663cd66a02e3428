#pragma once
// Handles on Lua functions and tables held by native code. A handle remembers its state's generation:
// once the state is disposed the handle is dead, calling it does nothing and dropping it costs nothing.
// Handles may be dropped on any thread; the reference is queued and released on the main thread.
// Calls run on the main thread; a script error comes back as LuaError.

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "luabind/state_link.h"

struct lua_State;

namespace luabind {

template <typename T, typename Enable = void>
struct Stack;

class LuaRef {
 public:
  LuaRef() = default;
  // Takes the value at idx into a registry reference (does not pop it).
  LuaRef(lua_State* L, int idx);

  bool Alive() const;
  explicit operator bool() const { return Alive(); }
  // Pushes the value (nil when dead or empty); returns false when nothing live was pushed.
  bool Push(lua_State* L) const;
  lua_State* L() const;
  bool operator==(const LuaRef& other) const { return holder_ == other.holder_; }
  // The referenced values are the same Lua value (raw equality).
  bool RefersToSame(const LuaRef& other) const;

 private:
  struct Holder {
    std::shared_ptr<StateLink> link;
    uint64_t generation = 0;
    int ref = -2;
    ~Holder() {
      if (link) link->QueueRelease(ref, generation);
    }
  };
  std::shared_ptr<Holder> holder_;
};

// Calls the function/value below nargs args with the state's error handler; throws LuaError.
void ProtectedCallIn(lua_State* L, int nargs, int nresults);

class LuaFunction : public LuaRef {
 public:
  using LuaRef::LuaRef;

  template <typename... A>
  void Call(const A&... args) const {
    Invoke<void>(args...);
  }

  // Calls with the arguments converted to script values; returns the first result as R.
  // A dead or empty handle returns R{} without calling.
  template <typename R, typename... A>
  R Invoke(const A&... args) const {
    if (!Alive()) {
      if constexpr (std::is_void_v<R>) return;
      else return R{};
    }
    lua_State* L = this->L();
    const int top = TopOf(L);
    Push(L);
    (Stack<std::decay_t<A>>::Push(L, args), ...);
    try {
      ProtectedCallIn(L, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1);
    } catch (...) {
      RestoreTop(L, top);
      throw;
    }
    if constexpr (std::is_void_v<R>) {
      RestoreTop(L, top);
    } else {
      R result = Stack<R>::Get(L, -1);
      RestoreTop(L, top);
      return result;
    }
  }

 private:
  static int TopOf(lua_State* L);
  static void RestoreTop(lua_State* L, int top);
};

class LuaTable : public LuaRef {
 public:
  using LuaRef::LuaRef;

  template <typename V>
  V Get(const std::string& key) const {
    if (!PushField(key)) return V{};
    lua_State* L = this->L();
    V value = Stack<V>::Get(L, -1);
    PopValues(L, 1);
    return value;
  }
  template <typename V>
  void Set(const std::string& key, const V& value) const {
    lua_State* L = this->L();
    if (!Push(L)) return;
    Stack<std::decay_t<V>>::Push(L, value);
    SetFieldAndPop(L, key);
  }
  // A function field of the table (a method when called with the table as first argument).
  LuaFunction GetFunction(const std::string& key) const;

 private:
  bool PushField(const std::string& key) const;
  static void PopValues(lua_State* L, int n);
  static void SetFieldAndPop(lua_State* L, const std::string& key);
};

}  // namespace luabind
