#pragma once
// Generated lua_CFunctions for C++ functions, members and fields.
// Every wrapper converts C++ exceptions into Lua errors carrying what(), and raises that error only after
// every C++ frame of the call has unwound (the body returns -1 with the message pushed).
// A non-const lvalue reference parameter is an out parameter: the script passes a placeholder at its
// position and receives its value as an extra result, after the return value, in declaration order.
// An object parameter (a registered class, a native list or map, a byte array) refuses nil as it refuses
// a value of another type, unless the registration names it in a NilAt mask: then nil arrives as an
// absent object, for callees that do nothing (or something defined) without one.

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "luabind/stack.h"

namespace luabind {

template <typename F>
struct Signature;

template <typename R, typename... A>
struct Signature<R (*)(A...)> {
  using Ret = R;
  using Class = void;
  using Args = std::tuple<A...>;
  static constexpr bool kMember = false;
};
template <typename R, typename... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <typename R, typename C, typename... A>
struct Signature<R (C::*)(A...)> {
  using Ret = R;
  using Class = C;
  using Args = std::tuple<A...>;
  static constexpr bool kMember = true;
};
template <typename R, typename C, typename... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <typename R, typename C, typename... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {};

// The parameters (1-based, self not counted) that take nil as an absent object:
// Registrar::Function<&F, NilAt<2>>("F"). Every other object parameter refuses nil.
template <int... N>
inline constexpr uint32_t NilAt = ((1u << N) | ... | 0u);

// Values that can be absent on the native side: shared and raw pointers to classes.
template <typename T>
inline constexpr bool kObjectParameter = false;
template <typename T>
inline constexpr bool kObjectParameter<std::shared_ptr<T>> = std::is_class_v<T>;
template <typename T>
inline constexpr bool kObjectParameter<T*> = std::is_class_v<T>;

// Call-back parameters: nil is a call-back that does nothing, except in the choice among a name's signatures.
template <typename T>
inline constexpr bool kDelegateParameter = false;
template <typename Sig>
inline constexpr bool kDelegateParameter<std::function<Sig>> = true;

constexpr bool NilAllowedAt(uint32_t mask, size_t index) { return ((mask >> (index + 1)) & 1u) != 0; }

template <typename A>
struct Arg {
  using Store = std::remove_cv_t<std::remove_reference_t<A>>;
  static constexpr bool kOut = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
  static constexpr bool kObject = !kOut && kObjectParameter<Store>;

  template <bool kNil = false>
  static Store Read(lua_State* L, int idx, int argNo) {
    if constexpr (kOut) {
      return Store{};
    } else {
      if constexpr (kNil && kObject) {
        if (lua_isnoneornil(L, idx)) return Store{};
      }
      return Stack<Store>::Check(L, idx, argNo);
    }
  }
  // Whether the value fits this signature, in the choice among a name's signatures: nil picks no signature
  // that takes a call-back there (the shape is the entry's to refuse), nor one that takes an object, unless
  // the registration lets nil through.
  template <bool kNil = false>
  static bool Is(lua_State* L, int idx, bool strict) {
    if constexpr (kOut) {
      return true;
    } else {
      if constexpr (kNil && kObject) {
        if (lua_isnoneornil(L, idx)) return true;
      }
      if constexpr (kDelegateParameter<Store>) {
        if (lua_isnoneornil(L, idx)) return false;
      }
      return Stack<Store>::Is(L, idx, strict);
    }
  }
  static decltype(auto) Pass(Store& value) {
    if constexpr (std::is_lvalue_reference_v<A>) return (value);
    else return std::move(value);
  }
  static int PushOut(lua_State* L, const Store& value) {
    if constexpr (kOut) {
      Stack<Store>::Push(L, value);
      return 1;
    } else {
      return 0;
    }
  }
};

// self of a member call: the object at index 1 as C*; wrong or destroyed objects are errors.
template <typename C>
C* CheckSelf(lua_State* L) {
  C* self = ObjectStack<C>::ToPointer(L, 1);
  if (self == nullptr) ThrowTypeError(L, 1, 0, ObjectStack<C>::Expected(L));
  return self;
}

// A bound function's result: objects go through their PushResult, which may release dropped objects.
template <typename T>
void PushResult(lua_State* L, T&& value) {
  using S = Stack<std::remove_cv_t<std::remove_reference_t<T>>>;
  if constexpr (requires { S::PushResult(L, std::forward<T>(value)); }) S::PushResult(L, std::forward<T>(value));
  else S::Push(L, std::forward<T>(value));
}

// The bits of a NilAt mask that name object parameters of A...; a mask with other bits is a mistake.
template <typename... A, size_t... I>
constexpr uint32_t ObjectParameterMask(std::tuple<A...>*, std::index_sequence<I...>) {
  return ((Arg<A>::kObject ? (1u << (I + 1)) : 0u) | ... | 0u);
}
template <typename Args, uint32_t kNil>
constexpr bool NilMaskFits() {
  return (kNil & ~ObjectParameterMask(static_cast<Args*>(nullptr),
                                      std::make_index_sequence<std::tuple_size_v<Args>>{})) == 0;
}

template <auto F, typename S, uint32_t kNil, typename... A, size_t... I>
int CallWith(lua_State* L, std::tuple<A...>*, std::index_sequence<I...>) {
  constexpr int first = S::kMember ? 2 : 1;
  using R = typename S::Ret;
  typename S::Class* self = nullptr;
  if constexpr (S::kMember) self = CheckSelf<typename S::Class>(L);
  // Braced initialisation reads the arguments left to right.
  std::tuple<typename Arg<A>::Store...> args{Arg<A>::template Read<NilAllowedAt(kNil, I)>(
      L, first + static_cast<int>(I), static_cast<int>(I) + 1)...};
  int results = 0;
  if constexpr (std::is_void_v<R>) {
    if constexpr (S::kMember) (self->*F)(Arg<A>::Pass(std::get<I>(args))...);
    else F(Arg<A>::Pass(std::get<I>(args))...);
  } else {
    if constexpr (S::kMember) PushResult(L, (self->*F)(Arg<A>::Pass(std::get<I>(args))...));
    else PushResult(L, F(Arg<A>::Pass(std::get<I>(args))...));
    results = 1;
  }
  ((results += Arg<A>::PushOut(L, std::get<I>(args))), ...);
  (void)self;
  return results;
}

template <auto F, typename S, uint32_t kNil, typename... A, size_t... I>
bool MatchWith(lua_State* L, bool strict, std::tuple<A...>*, std::index_sequence<I...>) {
  constexpr int first = S::kMember ? 2 : 1;
  (void)strict;
  if (lua_gettop(L) != first - 1 + static_cast<int>(sizeof...(A))) return false;
  if constexpr (S::kMember) {
    if (ObjectTranslator::ToBox(L, 1) == nullptr || !ObjectStack<typename S::Class>::Is(L, 1, strict)) return false;
  }
  return (Arg<A>::template Is<NilAllowedAt(kNil, I)>(L, first + static_cast<int>(I), strict) && ...);
}

// Keeps the failure as the state's last native error (the inner cause of a script error raised later).
void RecordNativeError(lua_State* L, std::exception_ptr error);
// Records the failure being handled and pushes the script's error text: what(), or for an object argument
// refused at a registered entry (a function, a constructor, a property setter) that entry's "invalid
// arguments" text. Called from a catch block.
void PushNativeError(lua_State* L, const std::exception& error);

// The body of every wrapper: nresults, or -1 with the error message pushed. Inlined into each wrapper:
// the call it would cost is a fair share of a property read.
template <typename Body>
[[gnu::always_inline]] inline int Guarded(lua_State* L, Body body) {
  try {
    return body(L);
  } catch (const std::exception& e) {
    PushNativeError(L, e);
  }
  return -1;
}

// The entry of a name with one signature: a call with another number of arguments raises the entry's
// "invalid arguments to ..." text (upvalue 2, the name's overload set) before any argument is read.
[[noreturn]] void RaiseInvalidArguments(lua_State* L);

template <auto F, uint32_t kNil = 0>
int FunctionBody(lua_State* L) {
  using S = Signature<decltype(F)>;
  using Args = typename S::Args;
  static_assert(NilMaskFits<Args, kNil>(), "NilAt names a parameter that takes no object");
  return CallWith<F, S, kNil>(L, static_cast<Args*>(nullptr), std::make_index_sequence<std::tuple_size_v<Args>>{});
}

template <auto F, uint32_t kNil = 0>
int FunctionWrapper(lua_State* L) {
  const int results = Guarded(L, FunctionBody<F, kNil>);
  return results < 0 ? lua_error(L) : results;
}

// What lua_gettop must be for a call of F: self for members, and every parameter, out parameters included.
template <auto F>
constexpr int ArityOf() {
  using S = Signature<decltype(F)>;
  return (S::kMember ? 1 : 0) + static_cast<int>(std::tuple_size_v<typename S::Args>);
}

template <auto F, uint32_t kNil = 0>
int CheckedFunctionWrapper(lua_State* L) {
  if (lua_gettop(L) != ArityOf<F>()) RaiseInvalidArguments(L);
  return FunctionWrapper<F, kNil>(L);
}

template <auto F, uint32_t kNil = 0>
bool FunctionMatches(lua_State* L, bool strict) {
  using S = Signature<decltype(F)>;
  using Args = typename S::Args;
  return MatchWith<F, S, kNil>(L, strict, static_cast<Args*>(nullptr),
                               std::make_index_sequence<std::tuple_size_v<Args>>{});
}

template <typename T, typename... A, size_t... I>
int ConstructWith(lua_State* L, std::index_sequence<I...>) {
  std::tuple<typename Arg<A>::Store...> args{Arg<A>::template Read<>(L, 1 + static_cast<int>(I), static_cast<int>(I) + 1)...};
  PushResult(L, std::make_shared<T>(Arg<A>::Pass(std::get<I>(args))...));
  return 1;
}

template <typename T, typename... A>
int ConstructorBody(lua_State* L) {
  return ConstructWith<T, A...>(L, std::index_sequence_for<A...>{});
}

template <typename T, typename... A>
int ConstructorWrapper(lua_State* L) {
  const int results = Guarded(L, ConstructorBody<T, A...>);
  return results < 0 ? lua_error(L) : results;
}

template <typename T, typename... A>
int CheckedConstructorWrapper(lua_State* L) {
  if (lua_gettop(L) != static_cast<int>(sizeof...(A))) RaiseInvalidArguments(L);
  return ConstructorWrapper<T, A...>(L);
}

template <typename... A, size_t... I>
bool ConstructorMatchWith(lua_State* L, bool strict, std::index_sequence<I...>) {
  (void)strict;
  if (lua_gettop(L) != static_cast<int>(sizeof...(A))) return false;
  return (Arg<A>::template Is<>(L, 1 + static_cast<int>(I), strict) && ...);
}

template <typename T, typename... A>
bool ConstructorMatches(lua_State* L, bool strict) {
  return ConstructorMatchWith<A...>(L, strict, std::index_sequence_for<A...>{});
}

template <typename M>
struct FieldTraits;
template <typename V, typename C>
struct FieldTraits<V C::*> {
  using Value = V;
  using Class = C;
};

// Reads a variable's new value; with kNil an object value may be nil (the variable becomes absent).
template <typename V, bool kNil>
V ReadVariable(lua_State* L, int idx) {
  static_assert(!kNil || kObjectParameter<V>, "only an object variable can be set to nil");
  return Arg<const V&>::template Read<kNil>(L, idx, 1);
}

// Instance fields: getter (self) -> value, setter (self, value).
template <auto M>
int FieldGetter(lua_State* L) {
  using Tr = FieldTraits<decltype(M)>;
  const int results = Guarded(L, [](lua_State* S) {
    PushResult(S, CheckSelf<typename Tr::Class>(S)->*M);
    return 1;
  });
  return results < 0 ? lua_error(L) : results;
}

template <auto M, bool kNil = false>
int FieldSetter(lua_State* L) {
  using Tr = FieldTraits<decltype(M)>;
  const int results = Guarded(L, [](lua_State* S) {
    auto* self = CheckSelf<typename Tr::Class>(S);
    self->*M = ReadVariable<std::remove_cv_t<typename Tr::Value>, kNil>(S, 2);
    return 0;
  });
  return results < 0 ? lua_error(L) : results;
}

template <auto G>
struct GetterClass {
  using Type = typename Signature<decltype(G)>::Class;
};
template <auto G>
  requires std::is_member_object_pointer_v<decltype(G)>
struct GetterClass<G> {
  using Type = typename FieldTraits<decltype(G)>::Class;
};

// Instance getters (a field or a member function without arguments) run only from the class's __index,
// which has checked self already (an object userdata, not destroyed) and hands its box over: they only
// cast it to their class. They push the value on top and leave the rest of the stack alone.
using InstanceGetterFn = int (*)(lua_State*, const ObjectBox&);

template <auto G>
int InstanceGetter(lua_State* L, const ObjectBox& box) {
  using C = typename GetterClass<G>::Type;
  const int results = Guarded(L, [&box](lua_State* S) {
    // An object of the getter's own class needs no walk up the bases.
    auto* self = static_cast<C*>(box.cls->slot == TypeSlot<C>() ? box.ptr : CastBox(box, ObjectStack<C>::Target(box)));
    if (self == nullptr) ThrowTypeError(S, 1, 0, ObjectStack<C>::Expected(S));
    if constexpr (std::is_member_object_pointer_v<decltype(G)>) PushResult(S, self->*G);
    else PushResult(S, (self->*G)());
    return 1;
  });
  return results < 0 ? lua_error(L) : results;
}

// A free function serving an instance property takes the object as its one argument; the class's __index
// has checked self, which the function reads again as its first argument.
template <auto G>
int FreeInstanceGetter(lua_State* L, const ObjectBox&) {
  lua_settop(L, 1);
  return FunctionWrapper<G>(L);
}

// Static variables (a pointer to the variable): getter () -> value, setter (value).
template <auto P>
int StaticGetter(lua_State* L) {
  const int results = Guarded(L, [](lua_State* S) {
    PushResult(S, *P);
    return 1;
  });
  return results < 0 ? lua_error(L) : results;
}

template <auto P, bool kNil = false>
int StaticSetter(lua_State* L) {
  using V = std::remove_cv_t<std::remove_pointer_t<decltype(P)>>;
  const int results = Guarded(L, [](lua_State* S) {
    *P = ReadVariable<V, kNil>(S, 1);
    return 0;
  });
  return results < 0 ? lua_error(L) : results;
}

}  // namespace luabind
