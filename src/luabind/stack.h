#pragma once
// Value crossing between C++ and Lua: one Stack<T> per kind of value.
//   Push(L, v)             pushes v
//   Is(L, idx, strict)     whether the value at idx can become a T (overload choice; strict keeps texts
//                          and byte arrays apart, the lenient pass lets a string stand for a byte array)
// Objects (registered classes, native lists and maps, byte arrays) are required where they are asked
// for: nil is refused like a value of another type (InvalidObjectArgument); a registration that lets an
// absent object through handles nil before these (call.h).
//   Check(L, idx, argNo)   reads a T or throws the Lua 5.1 style type error for argument argNo
//   Get(L, idx)            reads leniently (results of script calls): a mismatch gives T{}
// Integers are cut toward zero with NaN and out-of-range values guarded; 64-bit integers travel as numbers;
// texts are byte-exact and an absent text is nil; engine vectors, quaternions and colours are tables
// (value_types.h); native lists and maps are live handles (native_containers.h).

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "luabind/byte_array.h"
#include "luabind/class_registry.h"
#include "luabind/delegate_box.h"
#include "luabind/errors.h"
#include "luabind/function_handle.h"
#include "luabind/lua_state.h"
#include "luabind/native_containers.h"
#include "luabind/object_access.h"
#include "luabind/type_object.h"
#include "luabind/value_types.h"

namespace luabind {

// A script number to an integer: toward zero, NaN to 0, beyond the range to the nearest bound.
template <typename I>
I NumberToInteger(double value) {
  if (std::isnan(value)) return I{0};
  constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
  if (value <= lo) return std::numeric_limits<I>::min();
  if (value >= hi) return std::numeric_limits<I>::max();
  return static_cast<I>(value);
}

template <typename T>
struct Stack<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
  static bool Is(lua_State* L, int idx, bool) { return lua_type(L, idx) == LUA_TNUMBER; }
  static T Convert(lua_Number number) {
    if constexpr (std::is_integral_v<T>) return NumberToInteger<T>(number);
    else return static_cast<T>(number);
  }
  // One API call on the common path: lua_tonumber gives 0 for what is no number, so only then is the
  // type asked (numeric strings convert, as in the Lua 5.1 libraries).
  static T Check(lua_State* L, int idx, int argNo) {
    const lua_Number number = lua_tonumber(L, idx);
    if (number == 0 && !lua_isnumber(L, idx)) ThrowTypeError(L, idx, argNo, "number");
    return Convert(number);
  }
  static T Get(lua_State* L, int idx) { return Convert(lua_tonumber(L, idx)); }
};

template <>
struct Stack<bool> {
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value ? 1 : 0); }
  static bool Is(lua_State* L, int idx, bool) { return lua_type(L, idx) == LUA_TBOOLEAN; }
  static bool Check(lua_State* L, int idx, int argNo) {
    if (lua_type(L, idx) != LUA_TBOOLEAN) ThrowTypeError(L, idx, argNo, "boolean");
    return lua_toboolean(L, idx) != 0;
  }
  static bool Get(lua_State* L, int idx) { return lua_toboolean(L, idx) != 0; }
};

template <>
struct Stack<std::string> {
  static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
  static bool Is(lua_State* L, int idx, bool strict) {
    const int type = lua_type(L, idx);
    return type == LUA_TSTRING || (!strict && type == LUA_TNUMBER);
  }
  static std::string Check(lua_State* L, int idx, int argNo) {
    size_t length = 0;
    const char* text = lua_type(L, idx) == LUA_TSTRING || lua_type(L, idx) == LUA_TNUMBER
                           ? lua_tolstring(L, idx, &length)
                           : nullptr;
    if (text == nullptr) ThrowTypeError(L, idx, argNo, "string");
    return std::string(text, length);
  }
  static std::string Get(lua_State* L, int idx) {
    size_t length = 0;
    const char* text = lua_isstring(L, idx) ? lua_tolstring(L, idx, &length) : nullptr;
    return text != nullptr ? std::string(text, length) : std::string();
  }
};

template <>
struct Stack<std::string_view> {
  static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
};

template <>
struct Stack<const char*> {
  static void Push(lua_State* L, const char* value) {
    if (value == nullptr) lua_pushnil(L);
    else lua_pushstring(L, value);
  }
};

template <size_t N>
struct Stack<char[N]> {
  static void Push(lua_State* L, const char* value) { lua_pushstring(L, value); }
};

// An absent text is nil both ways.
template <>
struct Stack<std::optional<std::string>> {
  static void Push(lua_State* L, const std::optional<std::string>& value) {
    if (value) Stack<std::string>::Push(L, *value);
    else lua_pushnil(L);
  }
  static bool Is(lua_State* L, int idx, bool strict) {
    return lua_isnoneornil(L, idx) || Stack<std::string>::Is(L, idx, strict);
  }
  static std::optional<std::string> Check(lua_State* L, int idx, int argNo) {
    if (lua_isnoneornil(L, idx)) return std::nullopt;
    return Stack<std::string>::Check(L, idx, argNo);
  }
  static std::optional<std::string> Get(lua_State* L, int idx) {
    if (!lua_isstring(L, idx)) return std::nullopt;
    return Stack<std::string>::Get(L, idx);
  }
};

// Registered enums are cached userdata per value; unregistered ones travel as numbers.
template <typename E>
struct Stack<E, std::enable_if_t<std::is_enum_v<E>>> {
  static EnumInfo* Info(lua_State* L) { return LuaState::From(L)->Classes().FindEnum(typeid(E)); }
  static void Push(lua_State* L, E value) {
    const auto number = static_cast<int64_t>(value);
    if (EnumInfo* info = EnumForPush(L, typeid(E))) PushEnum(L, *info, number);
    else lua_pushnumber(L, static_cast<lua_Number>(number));
  }
  static bool Is(lua_State* L, int idx, bool) {
    int64_t value = 0;
    return ToEnum(L, idx, Info(L), value);
  }
  static E Check(lua_State* L, int idx, int argNo) {
    int64_t value = 0;
    if (!ToEnum(L, idx, Info(L), value)) ThrowTypeError(L, idx, argNo, "enum");
    return static_cast<E>(value);
  }
  static E Get(lua_State* L, int idx) {
    int64_t value = 0;
    ToEnum(L, idx, Info(L), value);
    return static_cast<E>(value);
  }
};

// Registered classes: full userdata through the state's object translator.
template <typename T>
struct ObjectStack {
  static ClassInfo* Target(const ObjectBox& box) { return box.cls->state->Classes().Find(TypeSlot<T>()); }

  // The object at idx as T*, null when it is none; a destroyed engine object is an error.
  static T* ToPointer(lua_State* L, int idx) {
    ObjectBox* box = ObjectTranslator::ToBox(L, idx);
    if (box == nullptr) return nullptr;
    void* ptr = CastBox(*box, Target(*box));
    if (ptr == nullptr) return nullptr;
    if (box->object != nullptr && box->object->destroyed()) ThrowDestroyed(*box->cls);
    return static_cast<T*>(ptr);
  }
  static const char* Expected(lua_State* L) {
    ClassInfo* cls = LuaState::From(L)->Classes().Find(TypeSlot<T>());
    return cls != nullptr ? cls->path.c_str() : "object";
  }
  static bool Is(lua_State* L, int idx, bool) {
    ObjectBox* box = ObjectTranslator::ToBox(L, idx);
    return box != nullptr && CastBox(*box, Target(*box)) != nullptr;
  }
  // Cheapest first: an object the script holds already is one hash lookup; a new object whose dynamic
  // type is its static type finds its class by slot; only other dynamic types look the type up.
  // A result handed over as a temporary moves into the translator's link (no second count on the object).
  // kResult: a bound function's result, after which the translator may release a few dropped objects
  // (the value is linked by then, and no native code of the call is still running).
  template <bool kResult = false, typename Shared>
  static void Push(lua_State* L, Shared&& value) {
    if (!value) {
      lua_pushnil(L);
      return;
    }
    LuaState* state = LuaState::From(L);
    const engine::Object* object = nullptr;
    if constexpr (std::is_base_of_v<engine::Object, T>) object = value.get();
    void* ptr = const_cast<void*>(static_cast<const void*>(value.get()));
    const ObjectTranslator::Existing existing =
        state->Translator().PushExisting(L, object != nullptr ? static_cast<const void*>(object) : ptr, object);
    if (existing.pushed) {
      if constexpr (kResult) state->Translator().ReleaseAfterResult();
      return;
    }
    ClassInfo* cls = state->Classes().Find(TypeSlot<T>());
    bool exact = true;
    if constexpr (std::is_polymorphic_v<T>) {
      if (typeid(*value) != typeid(T)) {
        cls = &ClassForPush(L, typeid(*value), typeid(T), TypeSlot<T>(), exact);
        if (exact) ptr = const_cast<void*>(dynamic_cast<const void*>(value.get()));
      }
    }
    if (cls == nullptr || cls->tableRef < 0) cls = &ClassForPush(L, typeid(T), typeid(T), TypeSlot<T>(), exact);
    state->Translator().PushNew(
        L, existing.slot,
        std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(std::forward<Shared>(value))), ptr,
        object, *cls);
    if constexpr (kResult) state->Translator().ReleaseAfterResult();
  }
};

template <typename T>
struct Stack<std::shared_ptr<T>, std::enable_if_t<std::is_class_v<T> && !kIsLiveContainer<T>>> {
  static void Push(lua_State* L, const std::shared_ptr<T>& value) { ObjectStack<T>::Push(L, value); }
  static void Push(lua_State* L, std::shared_ptr<T>&& value) { ObjectStack<T>::Push(L, std::move(value)); }
  // A bound function's result (see ObjectStack::Push).
  static void PushResult(lua_State* L, const std::shared_ptr<T>& value) { ObjectStack<T>::template Push<true>(L, value); }
  static void PushResult(lua_State* L, std::shared_ptr<T>&& value) {
    ObjectStack<T>::template Push<true>(L, std::move(value));
  }
  static bool Is(lua_State* L, int idx, bool strict) { return ObjectStack<T>::Is(L, idx, strict); }
  static std::shared_ptr<T> Check(lua_State* L, int idx, int argNo) {
    ObjectBox* box = ObjectTranslator::ToBox(L, idx);
    void* ptr = box != nullptr ? CastBox(*box, ObjectStack<T>::Target(*box)) : nullptr;
    if (ptr == nullptr) ThrowInvalidObject(L, idx, argNo, ObjectStack<T>::Expected(L));
    return std::shared_ptr<T>(BoxHolder(L, *box), static_cast<T*>(ptr));
  }
  static std::shared_ptr<T> Get(lua_State* L, int idx) {
    ObjectBox* box = ObjectTranslator::ToBox(L, idx);
    void* ptr = box != nullptr ? CastBox(*box, ObjectStack<T>::Target(*box)) : nullptr;
    if (ptr == nullptr) return nullptr;
    return std::shared_ptr<T>(BoxHolder(L, *box), static_cast<T*>(ptr));
  }
};

// A raw pointer parameter borrows the object for the call (a pointer to const reads the same class);
// engine objects push through shared_from_this.
template <typename T>
struct Stack<T*, std::enable_if_t<std::is_class_v<T>>> {
  using Object = std::remove_const_t<T>;
  static void Push(lua_State* L, T* value) { PushAs<false>(L, value); }
  static void PushResult(lua_State* L, T* value) { PushAs<true>(L, value); }
  static bool Is(lua_State* L, int idx, bool strict) { return ObjectStack<Object>::Is(L, idx, strict); }
  static T* Check(lua_State* L, int idx, int argNo) {
    T* ptr = ObjectStack<Object>::ToPointer(L, idx);
    if (ptr == nullptr) ThrowInvalidObject(L, idx, argNo, ObjectStack<Object>::Expected(L));
    return ptr;
  }

 private:
  template <bool kResult>
  static void PushAs(lua_State* L, T* value) {
    if constexpr (std::is_base_of_v<engine::Object, Object>) {
      if (value == nullptr) {
        lua_pushnil(L);
        return;
      }
      ObjectStack<Object>::template Push<kResult>(
          L, std::static_pointer_cast<Object>(const_cast<Object*>(value)->shared_from_this()));
    } else {
      static_assert(std::is_base_of_v<engine::Object, Object>, "push objects as std::shared_ptr");
    }
  }
};

// Byte arrays: live handles. A Lua string is copied into a new array.
template <>
struct Stack<SharedBytes> {
  static void Push(lua_State* L, const SharedBytes& value) {
    if (value) PushByteArray(L, value);
    else lua_pushnil(L);
  }
  static bool Is(lua_State* L, int idx, bool strict) {
    return ToByteArray(L, idx) != nullptr || (!strict && lua_type(L, idx) == LUA_TSTRING);
  }
  static SharedBytes Check(lua_State* L, int idx, int argNo) {
    if (SharedBytes bytes = ToByteArray(L, idx)) return bytes;
    if (lua_type(L, idx) != LUA_TSTRING) ThrowInvalidObject(L, idx, argNo, "byte array");
    size_t length = 0;
    const char* text = lua_tolstring(L, idx, &length);
    return std::make_shared<std::vector<uint8_t>>(text, text + length);
  }
  static SharedBytes Get(lua_State* L, int idx) {
    if (SharedBytes bytes = ToByteArray(L, idx)) return bytes;
    if (lua_type(L, idx) != LUA_TSTRING) return nullptr;
    size_t length = 0;
    const char* text = lua_tolstring(L, idx, &length);
    return std::make_shared<std::vector<uint8_t>>(text, text + length);
  }
};

// A byte vector by value: a copy of the array or of the string.
template <>
struct Stack<std::vector<uint8_t>> {
  static void Push(lua_State* L, const std::vector<uint8_t>& value) {
    PushByteArray(L, std::make_shared<std::vector<uint8_t>>(value));
  }
  static bool Is(lua_State* L, int idx, bool strict) { return Stack<SharedBytes>::Is(L, idx, strict); }
  static std::vector<uint8_t> Check(lua_State* L, int idx, int argNo) {
    SharedBytes bytes = Stack<SharedBytes>::Check(L, idx, argNo);
    return bytes ? *bytes : std::vector<uint8_t>{};
  }
  static std::vector<uint8_t> Get(lua_State* L, int idx) {
    SharedBytes bytes = Stack<SharedBytes>::Get(L, idx);
    return bytes ? *bytes : std::vector<uint8_t>{};
  }
};

template <typename H, int LuaType, const char* Name>
struct HandleStack {
  static void Push(lua_State* L, const H& value) { value.Push(L); }
  static bool Is(lua_State* L, int idx, bool) { return lua_isnoneornil(L, idx) || lua_type(L, idx) == LuaType; }
  static H Check(lua_State* L, int idx, int argNo) {
    if (lua_isnoneornil(L, idx)) return H{};
    if (lua_type(L, idx) != LuaType) ThrowTypeError(L, idx, argNo, Name);
    return H(L, idx);
  }
  static H Get(lua_State* L, int idx) { return lua_type(L, idx) == LuaType ? H(L, idx) : H{}; }
};
inline constexpr char kFunctionName[] = "function";
inline constexpr char kTableName[] = "table";
template <>
struct Stack<LuaFunction> : HandleStack<LuaFunction, LUA_TFUNCTION, kFunctionName> {};
template <>
struct Stack<LuaTable> : HandleStack<LuaTable, LUA_TTABLE, kTableName> {};

// Lua tables to text-keyed maps (parameter maps); number keys become their text.
template <typename Map>
struct TextMapStack {
  using Value = typename Map::mapped_type;
  static void Push(lua_State* L, const Map& map) {
    lua_createtable(L, 0, static_cast<int>(map.size()));
    for (const auto& [key, value] : map) {
      lua_pushlstring(L, key.data(), key.size());
      Stack<Value>::Push(L, value);
      lua_rawset(L, -3);
    }
  }
  static bool Is(lua_State* L, int idx, bool) { return lua_isnoneornil(L, idx) || lua_istable(L, idx); }
  static Map Check(lua_State* L, int idx, int argNo) {
    Map map;
    if (lua_isnoneornil(L, idx)) return map;
    if (!lua_istable(L, idx)) ThrowTypeError(L, idx, argNo, "table");
    const int table = idx < 0 ? lua_gettop(L) + idx + 1 : idx;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
      lua_pushvalue(L, -2);  // a copy, so tostring of a number key leaves lua_next's key alone
      std::string key = Stack<std::string>::Get(L, -1);
      lua_pop(L, 1);
      map[key] = Stack<Value>::Get(L, -1);
      lua_pop(L, 1);
    }
    return map;
  }
  static Map Get(lua_State* L, int idx) { return lua_istable(L, idx) ? Check(L, idx, 0) : Map{}; }
};
template <typename V>
struct Stack<std::map<std::string, V>> : TextMapStack<std::map<std::string, V>> {};
template <typename V>
struct Stack<std::unordered_map<std::string, V>> : TextMapStack<std::unordered_map<std::string, V>> {};

template <>
struct Stack<engine::Vector2> : ValueTableStack<engine::Vector2> {};
template <>
struct Stack<engine::Vector3> : ValueTableStack<engine::Vector3> {};
template <>
struct Stack<engine::Quaternion> : ValueTableStack<engine::Quaternion> {};
template <>
struct Stack<engine::Color> : ValueTableStack<engine::Color> {};

template <>
struct Stack<TypeObject> {
  static void Push(lua_State* L, const TypeObject& value) {
    if (value.cls != nullptr) PushTypeObject(L, *value.cls);
    else lua_pushnil(L);
  }
  static bool Is(lua_State* L, int idx, bool) {
    TypeObject type;
    return lua_isnoneornil(L, idx) || ToTypeObject(L, idx, type);
  }
  static TypeObject Check(lua_State* L, int idx, int argNo) {
    TypeObject type;
    if (!lua_isnoneornil(L, idx) && !ToTypeObject(L, idx, type)) ThrowTypeError(L, idx, argNo, "Type");
    return type;
  }
  static TypeObject Get(lua_State* L, int idx) {
    TypeObject type;
    ToTypeObject(L, idx, type);
    return type;
  }
};

// Delegate parameters take a script function (wrapped on the spot), nil (a call-back that does nothing)
// or a call-back object made by a delegate factory of the same signature.
template <typename R, typename... A>
struct Stack<std::function<R(A...)>> {
  using Fn = std::function<R(A...)>;
  static void Push(lua_State* L, const Fn& value) {
    if (!value) lua_pushnil(L);
    else PushDelegate(L, std::make_shared<DelegateHolder<R(A...)>>(value));
  }
  static DelegateHolder<R(A...)>* Holder(lua_State* L, int idx) {
    DelegateHolderBase* base = ToDelegate(L, idx);
    if (base == nullptr || base->signature != typeid(R(A...))) return nullptr;
    return static_cast<DelegateHolder<R(A...)>*>(base);
  }
  static bool Is(lua_State* L, int idx, bool) {
    return lua_isnoneornil(L, idx) || lua_isfunction(L, idx) || Holder(L, idx) != nullptr;
  }
  static Fn Check(lua_State* L, int idx, int argNo) {
    if (lua_isnoneornil(L, idx)) return LuaCallback<R(A...)>();
    if (lua_isfunction(L, idx)) return LuaCallback<R(A...)>(LuaFunction(L, idx), LuaTable());
    if (auto* holder = Holder(L, idx)) return holder->fn;
    ThrowTypeError(L, idx, argNo, "function");
  }
  static Fn Get(lua_State* L, int idx) {
    if (lua_isfunction(L, idx)) return LuaCallback<R(A...)>(LuaFunction(L, idx), LuaTable());
    if (auto* holder = Holder(L, idx)) return holder->fn;
    return LuaCallback<R(A...)>();
  }
};

}  // namespace luabind
