#pragma once
// The registration DSL: modules, classes, static libraries, enums, delegate factories and lazy types.
//
//   Registrar r(state);
//   r.BeginModule("CS");
//   r.BeginClass<DownloadInGame, Base>("DownloadInGame")     // Base may be registered later
//     .Constructor<DownloadInGame, int>()                   // New; several make an overload set
//     .Function<&DownloadInGame::Initial>("Initial")        // member or static, one list
//     .Function<&DownloadInGame::Attach, NilAt<1>>("Attach")  // parameter 1 may be nil (absent)
//     .Variable<&DownloadInGame::url>("url")                // field, or getter + setter pair
//     .NullableVariable<&DownloadInGame::owner>("owner")    // an object variable that nil empties
//     .ReadOnly<&DownloadInGame::Size>("Size").WriteOnly<&DownloadInGame::set_Url>("Url")
//     .Constant("Max", 3)
//     .EndClass();
//   r.EndModule();
//
// Opening a name that already exists reuses its table (a module or a class table), so a later
// registration can add to a class. Registering a name twice adds an overload chosen by argument count
// and kind; when none fits, the call fails with "invalid arguments to method: <path>.<name>" (or
// "invalid arguments to ctor method: <path>.New"). The same text answers nil or a value of another type
// for an object parameter or an object variable (a setter names the variable: "<path>.<variable>"),
// except where the registration lets nil through.

#include <lua.hpp>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/async_operation.h"
#include "luabind/call.h"
#include "luabind/delegate_box.h"
#include "luabind/lua_state.h"

namespace luabind {

class Registrar {
 public:
  explicit Registrar(LuaState& state);
  ~Registrar();
  Registrar(const Registrar&) = delete;
  Registrar& operator=(const Registrar&) = delete;

  // An empty name opens the global table; a dotted name opens each part in turn.
  Registrar& BeginModule(std::string_view name);
  Registrar& EndModule();

  template <typename T, typename Base = void>
  Registrar& BeginClass(const std::string& name);
  Registrar& BeginStaticClass(const std::string& name);
  Registrar& EndClass();

  // kNil: the object parameters that take nil as an absent object (NilAt<...>); none by default.
  template <auto F, uint32_t kNil = 0>
  Registrar& Function(const std::string& name) {
    return AddFunction(
        name, Overload{FunctionWrapper<F, kNil>, FunctionMatches<F, kNil>, CheckedFunctionWrapper<F, kNil>}, false);
  }
  Registrar& RawFunction(const std::string& name, lua_CFunction fn);
  // "New" made by a function that returns the new value (for value types built from their parts).
  template <auto F>
  Registrar& Factory() {
    return AddFunction("New", Overload{FunctionWrapper<F>, FunctionMatches<F>, CheckedFunctionWrapper<F>}, true);
  }
  template <typename T, typename... A>
  Registrar& Constructor() {
    return AddFunction("New",
                       Overload{ConstructorWrapper<T, A...>, ConstructorMatches<T, A...>, CheckedConstructorWrapper<T, A...>},
                       true);
  }

  // Variables: a field (instance or static), or a getter/setter: member functions, free functions taking
  // the object first (instance), or free functions without it (static).
  template <auto G, auto S = G>
  Registrar& Variable(const std::string& name) {
    static_assert(IsStaticGetter<G>() == IsStaticSetter<S>(), "a getter and setter pair serves one kind of access");
    return AddVariable(name, GetterOf<G>(), SetterOf<S>(), IsStaticGetter<G>());
  }
  // A variable holding an object that may be absent: assigning nil empties it.
  template <auto G, auto S = G>
  Registrar& NullableVariable(const std::string& name) {
    static_assert(IsStaticGetter<G>() == IsStaticSetter<S>(), "a getter and setter pair serves one kind of access");
    return AddVariable(name, GetterOf<G>(), SetterOf<S, true>(), IsStaticGetter<G>());
  }
  template <auto G>
  Registrar& ReadOnly(const std::string& name) {
    return AddVariable(name, GetterOf<G>(), nullptr, IsStaticGetter<G>());
  }
  template <auto S>
  Registrar& WriteOnly(const std::string& name) {
    return AddVariable(name, nullptr, SetterOf<S>(), IsStaticSetter<S>());
  }
  Registrar& Constant(const std::string& name, double value);

  template <typename E>
  Registrar& BeginEnum(const std::string& name) {
    return OpenEnum(name, LuaState::From(L_)->Classes().DeclareEnum(typeid(E)));
  }
  template <typename E>
  Registrar& EnumValue(const std::string& name, E value) {
    return AddEnumValue(name, static_cast<int64_t>(value));
  }
  Registrar& EndEnum();

  // A factory taking (func[, self]) and returning a call-back object of signature Sig.
  template <typename Sig>
  Registrar& DelegateFactory(const std::string& name) {
    return RawFunction(name, FactoryWrapper<Sig>);
  }

  // An event member (Add/Remove of std::function): reading gives a handle with :Add/:Remove, assigning
  // replaces the subscribers.
  template <auto M>
  Registrar& Event(const std::string& name) {
    return AddVariable(name, ToVoid(&EventGetter<M>), EventSetter<M>, false);
  }

  // A lazily bound type: package.preload[dottedName] = opener, and pushing a T binds it first.
  // A type that has an opener already keeps it: the first registration wins and a later one changes
  // nothing, in the preload table either.
  template <typename T>
  Registrar& Preload(const std::string& dottedName, lua_CFunction opener) {
    ClassRegistry& classes = LuaState::From(L_)->Classes();
    if (classes.LazyOpener(typeid(T)) != nullptr) return *this;
    classes.SetLazyOpener(typeid(T), opener);
    return AddPreload(dottedName, opener);
  }

  lua_State* L() const { return L_; }
  // Pushes the entry name of the scope being registered (a table is made when it is missing).
  void PushMember(const std::string& name) { PushScopeTable(name); }
  // Script path of the scope being registered ("" for the global table).
  const std::string& path() const;

 private:
  struct Scope {
    int table;  // absolute stack index
    std::string path;
    ClassInfo* cls = nullptr;
    EnumInfo* enumInfo = nullptr;
    int valuesTable = 0;
  };

  // Static or instance access: a field or member function serves instances, a pointer to a variable is
  // static, and a free function serves instances when it takes the object first (a getter with one
  // argument, a setter with two).
  template <auto F, size_t kInstanceArity>
  static constexpr bool IsStaticAccess() {
    using F_t = decltype(F);
    if constexpr (std::is_member_pointer_v<F_t>) return false;
    else if constexpr (std::is_pointer_v<F_t> && std::is_function_v<std::remove_pointer_t<F_t>>)
      return std::tuple_size_v<typename Signature<F_t>::Args> < kInstanceArity;
    else return true;
  }
  template <auto G>
  static constexpr bool IsStaticGetter() { return IsStaticAccess<G, 1>(); }
  template <auto S>
  static constexpr bool IsStaticSetter() { return IsStaticAccess<S, 2>(); }
  // Instance getters are InstanceGetterFn, static ones lua_CFunction; the table they land in tells which.
  template <auto G>
  static void* GetterOf() {
    using G_t = decltype(G);
    if constexpr (std::is_member_object_pointer_v<G_t>) {
      return ToVoid(&InstanceGetter<G>);
    } else if constexpr (std::is_member_function_pointer_v<G_t>) {
      static_assert(std::tuple_size_v<typename Signature<G_t>::Args> == 0, "a getter takes no arguments");
      return ToVoid(&InstanceGetter<G>);
    } else if constexpr (std::is_pointer_v<G_t> && std::is_object_v<std::remove_pointer_t<G_t>>) {
      return ToVoid(&StaticGetter<G>);
    } else if constexpr (!IsStaticGetter<G>()) {
      return ToVoid(&FreeInstanceGetter<G>);
    } else {
      return ToVoid(&FunctionWrapper<G>);
    }
  }
  template <typename Fn>
  static void* ToVoid(Fn fn) {
    return reinterpret_cast<void*>(fn);
  }
  // kNil: the value may be nil (it is the setter's last parameter: 1 for members and static functions,
  // 2 for free functions taking the object first).
  template <auto S, bool kNil = false>
  static lua_CFunction SetterOf() {
    using S_t = decltype(S);
    if constexpr (std::is_member_object_pointer_v<S_t>) {
      return FieldSetter<S, kNil>;
    } else if constexpr (std::is_pointer_v<S_t> && std::is_object_v<std::remove_pointer_t<S_t>>) {
      return StaticSetter<S, kNil>;
    } else {
      constexpr int valueArg = static_cast<int>(std::tuple_size_v<typename Signature<S_t>::Args>);
      return FunctionWrapper<S, kNil ? (1u << valueArg) : 0u>;
    }
  }

  template <typename Sig>
  static int FactoryBody(lua_State* L);
  template <typename Sig>
  static int FactoryWrapper(lua_State* L) {
    const int results = Guarded(L, FactoryBody<Sig>);
    return results < 0 ? lua_error(L) : results;
  }
  template <auto M>
  static int EventGetter(lua_State* L, const ObjectBox& box);
  template <auto M>
  static int EventSetter(lua_State* L);
  template <auto M, bool Add>
  static int EventChange(lua_State* L);

  Registrar& AddFunction(const std::string& name, Overload overload, bool ctor);
  Registrar& AddVariable(const std::string& name, void* getter, lua_CFunction setter, bool isStatic);
  Registrar& OpenClass(ClassInfo& cls, const std::string& name, bool instances);
  Registrar& OpenEnum(const std::string& name, EnumInfo& info);
  Registrar& AddEnumValue(const std::string& name, int64_t value);
  Registrar& AddPreload(const std::string& dottedName, lua_CFunction opener);
  void PushScopeTable(const std::string& name);  // finds or makes scope.name, leaves it on the stack
  void Touch();  // a class table or its variables changed
  Scope& Current();
  std::string PathOf(const std::string& name) const;

  lua_State* L_;
  int baseTop_;
  std::vector<Scope> scopes_;
};

// For a lazily bound type's opener: opens parent (creating missing parts), runs registration and
// leaves the class table as the one result. Failures become a Lua error in the require or push.
int OpenLazyType(lua_State* L, std::string_view parent, std::string_view name, void (*registration)(Registrar&));

template <typename T, typename Base>
Registrar& Registrar::BeginClass(const std::string& name) {
  ClassInfo& cls = LuaState::From(L_)->Classes().Declare(TypeSlot<T>(), typeid(T));
  cls.isEngineObject = std::is_base_of_v<engine::Object, T>;
  if constexpr (std::is_base_of_v<engine::AsyncOperation, T>) {
    cls.toOperation = [](void* p) -> engine::AsyncOperation* { return static_cast<T*>(p); };
  }
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "the registered base must be a base class");
    cls.baseType = std::type_index(typeid(Base));
    cls.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
  }
  return OpenClass(cls, name, true);
}

template <typename Sig>
int Registrar::FactoryBody(lua_State* L) {
  const int count = lua_gettop(L);
  // An explicit nil stands for no function; no argument at all is an error.
  if (lua_isnone(L, 1) || (!lua_isnil(L, 1) && !lua_isfunction(L, 1))) ThrowTypeError(L, 1, 1, "function");
  LuaFunction fn = lua_isfunction(L, 1) ? LuaFunction(L, 1) : LuaFunction();
  LuaTable self;
  if (count >= 2) {
    if (!lua_istable(L, 2)) ThrowTypeError(L, 2, 2, "table");
    self = LuaTable(L, 2);
  }
  PushDelegate(L, std::make_shared<DelegateHolder<Sig>>(std::function<Sig>(LuaCallback<Sig>(fn, self))));
  return 1;
}

template <typename Ev>
struct EventTraits {
  using AddSig = Signature<decltype(&Ev::Add)>;
  using Callback = std::remove_cv_t<std::remove_reference_t<std::tuple_element_t<0, typename AddSig::Args>>>;
};

template <typename F>
struct CallbackOf;
template <typename Sig>
struct CallbackOf<std::function<Sig>> {
  using Type = LuaCallback<Sig>;
};

// Add and Remove take a script function (with an optional self table) or a call-back object made by
// the delegate factory of the event's call-back type. Upvalues: the entry's name, the owning object.
template <auto M, bool Add>
int Registrar::EventChange(lua_State* L) {
  const int results = Guarded(L, [](lua_State* S) {
    using Tr = FieldTraits<decltype(M)>;
    using Callback = typename EventTraits<typename Tr::Value>::Callback;
    auto* owner = ObjectStack<typename Tr::Class>::ToPointer(S, lua_upvalueindex(2));
    if (owner == nullptr) throw std::runtime_error("the event's object is gone");
    if (!lua_isfunction(S, 2) && !Stack<Callback>::Is(S, 2, true)) ThrowTypeError(S, 2, 1, "function");
    Callback callback = lua_isfunction(S, 2)
                            ? Callback(typename CallbackOf<Callback>::Type(
                                  LuaFunction(S, 2), lua_istable(S, 3) ? LuaTable(S, 3) : LuaTable()))
                            : Stack<Callback>::Check(S, 2, 1);
    if constexpr (Add) (owner->*M).Add(callback);
    else (owner->*M).Remove(callback);
    return 0;
  });
  return results < 0 ? lua_error(L) : results;
}

template <auto M>
int Registrar::EventGetter(lua_State* L, const ObjectBox&) {
  lua_createtable(L, 0, 2);
  const int handle = lua_gettop(L);
  auto member = [&](const char* key, lua_CFunction fn) {
    lua_pushfstring(L, "%s.%s", lua_tostring(L, 2), key);
    lua_pushvalue(L, 1);
    lua_pushcclosure(L, fn, 2);
    lua_setfield(L, handle, key);
  };
  member("Add", EventChange<M, true>);
  member("Remove", EventChange<M, false>);
  return 1;
}

// Assigning an event: a function or call-back object becomes its one subscriber, nil empties it, and
// the event's own handle (as read from it, e.g. after handle:Add(f)) changes nothing.
template <auto M>
int Registrar::EventSetter(lua_State* L) {
  const int results = Guarded(L, [](lua_State* S) {
    using Tr = FieldTraits<decltype(M)>;
    using Callback = typename EventTraits<typename Tr::Value>::Callback;
    auto* owner = CheckSelf<typename Tr::Class>(S);
    if (lua_istable(S, 2)) {
      lua_getfield(S, 2, "Add");
      const bool ownHandle = lua_tocfunction(S, -1) == &EventChange<M, true>;
      lua_pop(S, 1);
      if (ownHandle) return 0;
    }
    Callback callback = Stack<Callback>::Check(S, 2, 1);
    (owner->*M).Clear();
    if (!lua_isnil(S, 2)) (owner->*M).Add(std::move(callback));
    return 0;
  });
  return results < 0 ? lua_error(L) : results;
}

}  // namespace luabind
