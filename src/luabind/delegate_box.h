#pragma once
// Native call-backs made from script functions, and the userdata that carries one through the scripts.

#include <functional>
#include <memory>
#include <typeindex>
#include <utility>

#include "luabind/function_handle.h"

struct lua_State;

namespace luabind {

// The native side of a script call-back: calls fn (with self first when made with a table).
// Made from nil it does nothing and returns R{}.
template <typename Sig>
class LuaCallback;

template <typename R, typename... A>
class LuaCallback<R(A...)> {
 public:
  LuaCallback() = default;
  LuaCallback(LuaFunction fn, LuaTable self) : fn_(std::move(fn)), self_(std::move(self)) {}

  R operator()(A... args) const {
    if (self_) return fn_.template Invoke<R>(self_, args...);
    return fn_.template Invoke<R>(args...);
  }
  // False when made from nil.
  bool HasFunction() const { return static_cast<bool>(fn_); }
  // Same script function and same self: how an event finds the subscriber to remove.
  bool operator==(const LuaCallback& other) const {
    return fn_.RefersToSame(other.fn_) && (self_ ? self_.RefersToSame(other.self_) : !other.self_);
  }

 private:
  LuaFunction fn_;
  LuaTable self_;
};

// True when both functions wrap the same script function with the same self.
template <typename Sig>
bool CallbackEquals(const std::function<Sig>& a, const std::function<Sig>& b) {
  const auto* x = a.template target<LuaCallback<Sig>>();
  const auto* y = b.template target<LuaCallback<Sig>>();
  return x != nullptr && y != nullptr && *x == *y;
}

// For hooks that mean "not set" when empty: a call-back made from nil becomes an empty function.
template <typename Sig>
std::function<Sig> NilAsEmpty(std::function<Sig> fn) {
  const auto* callback = fn.template target<LuaCallback<Sig>>();
  if (callback != nullptr && !callback->HasFunction()) return nullptr;
  return fn;
}

struct DelegateHolderBase {
  explicit DelegateHolderBase(std::type_index sig) : signature(sig) {}
  virtual ~DelegateHolderBase() = default;
  std::type_index signature;
};

template <typename Sig>
struct DelegateHolder : DelegateHolderBase {
  explicit DelegateHolder(std::function<Sig> f) : DelegateHolderBase(typeid(Sig)), fn(std::move(f)) {}
  std::function<Sig> fn;
};

// Pushes a call-back object; the userdata owns the holder until collected.
void PushDelegate(lua_State* L, std::shared_ptr<DelegateHolderBase> holder);
// The holder in the call-back object at idx, or null.
DelegateHolderBase* ToDelegate(lua_State* L, int idx);

}  // namespace luabind
