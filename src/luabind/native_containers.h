#pragma once
// Native lists and maps as live handles: a std::shared_ptr<std::vector<T>>, std::shared_ptr<std::deque<T>> (for
// a list taken mostly from the front), a shared list type of its own (see IsLiveList),
// std::shared_ptr<std::map<K, V>> or std::shared_ptr<std::unordered_map<K, V>> crosses as a userdata on the same
// container, so a change made on either side is seen by the other. Elements convert as their own types do; a
// deque or a list type of its own is the same list to the scripts as a vector.
//
// Script view of a list `l` (0-based, as the native side counts):
//   l.Count, #l            number of elements
//   l[i], l[i] = v         element i; an index outside [0, Count) is an error
//   l:Add(v)  l:Insert(i, v)  l:RemoveAt(i)  l:Clear()
//   l:Remove(v) -> bool  l:Contains(v) -> bool  l:IndexOf(v) -> index or -1  (elements that compare)
//   l:ToTable()          a 1-based Lua array copy
// Script view of a map `m`:
//   m.Count              number of entries
//   m[k]                 the value, nil when absent; m[k] = v stores (adds or replaces)
//   m:Add(k, v)          adds; an existing key is an error
//   m:Remove(k) -> bool  m:ContainsKey(k) -> bool  m:Clear()
//   m:TryGetValue(k, _) -> found, value   (the out-parameter convention: a placeholder, an extra result)
//   m:Get(k)  m:Set(k, v)                 for keys that are also member names ("Count", "Add", ...)
//   m:Keys()             a Lua array of the keys;  m:Pairs()  iterates a snapshot: for k, v in m:Pairs()
// Member names win over equal text keys in m[k]; such keys are read and written through Get and Set.

#include <lua.hpp>

#include <concepts>
#include <deque>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "luabind/errors.h"
#include "luabind/function_handle.h"

namespace luabind {

template <typename T>
struct IsLiveList : std::false_type {};
template <typename T, typename A>
struct IsLiveList<std::vector<T, A>> : std::true_type {};
template <typename T, typename A>
struct IsLiveList<std::deque<T, A>> : std::true_type {};
// A list type of its own opts in with `using live_list_tag = void;`. Besides size(), a const operator[] and
// push_back, it may give its own Set(i, v), InsertAt(i, v), EraseAt(i) and IndexOf(v) (first equal or -1);
// what it lacks is done through operator[], insert, erase and a scan, as for a vector.
template <typename T>
  requires requires { typename T::live_list_tag; }
struct IsLiveList<T> : std::true_type {};
template <typename T>
struct IsLiveMap : std::false_type {};
template <typename K, typename V, typename C, typename A>
struct IsLiveMap<std::map<K, V, C, A>> : std::true_type {};
template <typename K, typename V, typename H, typename E, typename A>
struct IsLiveMap<std::unordered_map<K, V, H, E, A>> : std::true_type {};
template <typename T>
inline constexpr bool kIsLiveContainer = IsLiveList<T>::value || IsLiveMap<T>::value;

// What one container type needs to build its metatable (one per type and state, made on first push).
struct ContainerType {
  const char* kind;                    // "list" or "map", for error texts
  void (*fillMetatable)(lua_State* L);  // fills the new metatable on top of the stack
};

void PushContainer(lua_State* L, std::shared_ptr<void> holder, const ContainerType& type);
// The holder of the container userdata at idx when it is of `type`, else null.
const std::shared_ptr<void>* ToContainer(lua_State* L, int idx, const ContainerType& type);
// A 0-based index argument: an integer in [0, count) (or [0, count] when allowEnd), else an error.
size_t CheckIndex(lua_State* L, int idx, int argNo, size_t count, bool allowEnd);
// Sets name -> C closure (with the name as its upvalue, for error texts) on the table on top.
void SetMethod(lua_State* L, const char* name, lua_CFunction fn);
// Pops the members table and pushes the __index of a container: "Count" (answered by `count`), then the
// members, then `element` for every other key.
void PushContainerIndex(lua_State* L, lua_CFunction element, lua_CFunction count);
// With the members table on top of the container's metatable: sets __index (through PushContainerIndex),
// __newindex (`setElement`), __len (`count`) and __eq (`equal`); pops the members table.
void FinishContainerMetatable(lua_State* L, lua_CFunction element, lua_CFunction setElement, lua_CFunction count,
                              lua_CFunction equal);
[[noreturn]] void ThrowContainerError(const char* text);

template <typename Body>
int GuardedContainer(lua_State* L, Body body) {
  int results = -1;
  try {
    results = body(L);
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  }
  return results < 0 ? lua_error(L) : results;
}

template <typename C, typename Ops>
struct ContainerStack {
  static C& Self(lua_State* L) {
    const std::shared_ptr<void>* holder = ToContainer(L, 1, Ops::kType);
    if (holder == nullptr) ThrowTypeError(L, 1, 0, Ops::kType.kind);
    return *static_cast<C*>(holder->get());
  }
  static void Push(lua_State* L, const std::shared_ptr<C>& value) {
    if (value) PushContainer(L, value, Ops::kType);
    else lua_pushnil(L);
  }
  static bool Is(lua_State* L, int idx, bool) { return ToContainer(L, idx, Ops::kType) != nullptr; }
  static std::shared_ptr<C> Get(lua_State* L, int idx) {
    const std::shared_ptr<void>* holder = ToContainer(L, idx, Ops::kType);
    return holder != nullptr ? std::static_pointer_cast<C>(*holder) : nullptr;
  }
  static std::shared_ptr<C> Check(lua_State* L, int idx, int argNo) {
    const std::shared_ptr<void>* holder = ToContainer(L, idx, Ops::kType);
    if (holder == nullptr) ThrowInvalidObject(L, idx, argNo, Ops::kType.kind);
    return std::static_pointer_cast<C>(*holder);
  }
  static int Len(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      lua_pushnumber(S, static_cast<lua_Number>(Self(S).size()));
      return 1;
    });
  }
  static int Clear(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      Self(S).clear();
      return 0;
    });
  }
  static int Equal(lua_State* L) {
    const std::shared_ptr<void>* a = ToContainer(L, 1, Ops::kType);
    const std::shared_ptr<void>* b = ToContainer(L, 2, Ops::kType);
    lua_pushboolean(L, a != nullptr && b != nullptr && a->get() == b->get() ? 1 : 0);
    return 1;
  }
};

template <typename C>
struct ListOps {
  using T = typename C::value_type;
  using Base = ContainerStack<C, ListOps>;
  static void Fill(lua_State* L);
  static inline const ContainerType kType{"list", &ListOps::Fill};

  static int Element(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& list = Base::Self(S);
      Stack<T>::Push(S, list[CheckIndex(S, 2, 1, list.size(), false)]);
      return 1;
    });
  }
  static int SetElement(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& list = Base::Self(S);
      const size_t index = CheckIndex(S, 2, 1, list.size(), false);
      T value = Stack<T>::Check(S, 3, 2);
      if constexpr (requires { list.Set(index, std::move(value)); }) list.Set(index, std::move(value));
      else list[index] = std::move(value);
      return 0;
    });
  }
  static int Add(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& list = Base::Self(S);
      list.push_back(Stack<T>::Check(S, 2, 1));
      return 0;
    });
  }
  static int Insert(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& list = Base::Self(S);
      const size_t index = CheckIndex(S, 2, 1, list.size(), true);
      T value = Stack<T>::Check(S, 3, 2);
      if constexpr (requires { list.InsertAt(index, std::move(value)); }) list.InsertAt(index, std::move(value));
      else list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
      return 0;
    });
  }
  static int RemoveAt(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& list = Base::Self(S);
      EraseAt(list, CheckIndex(S, 2, 1, list.size(), false));
      return 0;
    });
  }
  static void EraseAt(C& list, size_t index) {
    if constexpr (requires { list.EraseAt(index); }) list.EraseAt(index);
    else list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Position of the first element equal to the argument, or -1.
  static std::ptrdiff_t Find(lua_State* L) {
    C& list = Base::Self(L);
    const T value = Stack<T>::Check(L, 2, 1);
    if constexpr (requires { { list.IndexOf(value) } -> std::convertible_to<std::ptrdiff_t>; }) {
      return list.IndexOf(value);
    }
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i] == value) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  }
  static int IndexOf(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      lua_pushnumber(S, static_cast<lua_Number>(Find(S)));
      return 1;
    });
  }
  static int Contains(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      lua_pushboolean(S, Find(S) >= 0 ? 1 : 0);
      return 1;
    });
  }
  static int Remove(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      const std::ptrdiff_t index = Find(S);
      if (index >= 0) EraseAt(Base::Self(S), static_cast<size_t>(index));
      lua_pushboolean(S, index >= 0 ? 1 : 0);
      return 1;
    });
  }
  static int ToTable(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& list = Base::Self(S);
      lua_createtable(S, static_cast<int>(list.size()), 0);
      for (size_t i = 0; i < list.size(); ++i) {
        Stack<T>::Push(S, list[i]);
        lua_rawseti(S, -2, static_cast<int>(i + 1));
      }
      return 1;
    });
  }
};

template <typename C>
void ListOps<C>::Fill(lua_State* L) {
  lua_newtable(L);  // members
  SetMethod(L, "Add", Add);
  SetMethod(L, "Insert", Insert);
  SetMethod(L, "RemoveAt", RemoveAt);
  SetMethod(L, "Clear", Base::Clear);
  SetMethod(L, "ToTable", ToTable);
  if constexpr (std::equality_comparable<T>) {
    SetMethod(L, "Remove", Remove);
    SetMethod(L, "Contains", Contains);
    SetMethod(L, "IndexOf", IndexOf);
  }
  FinishContainerMetatable(L, Element, SetElement, Base::Len, Base::Equal);
}

template <typename C>
struct MapOps {
  using K = typename C::key_type;
  using V = typename C::mapped_type;
  using Base = ContainerStack<C, MapOps>;
  static void Fill(lua_State* L);
  static inline const ContainerType kType{"map", &MapOps::Fill};

  // m[k] for keys that are no member: the value, nil when absent or when k cannot be a key.
  static int Element(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& map = Base::Self(S);
      if (!Stack<K>::Is(S, 2, true)) return 0;
      auto it = map.find(Stack<K>::Check(S, 2, 1));
      if (it == map.end()) return 0;
      Stack<V>::Push(S, it->second);
      return 1;
    });
  }
  static int Get(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& map = Base::Self(S);
      auto it = map.find(Stack<K>::Check(S, 2, 1));
      if (it == map.end()) return 0;
      Stack<V>::Push(S, it->second);
      return 1;
    });
  }
  static int Set(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& map = Base::Self(S);
      K key = Stack<K>::Check(S, 2, 1);
      map.insert_or_assign(std::move(key), Stack<V>::Check(S, 3, 2));
      return 0;
    });
  }
  static int Add(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& map = Base::Self(S);
      K key = Stack<K>::Check(S, 2, 1);
      V value = Stack<V>::Check(S, 3, 2);
      if (!map.emplace(std::move(key), std::move(value)).second) {
        ThrowContainerError("an entry with the same key already exists");
      }
      return 0;
    });
  }
  static int Remove(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& map = Base::Self(S);
      lua_pushboolean(S, map.erase(Stack<K>::Check(S, 2, 1)) > 0 ? 1 : 0);
      return 1;
    });
  }
  static int ContainsKey(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& map = Base::Self(S);
      lua_pushboolean(S, map.find(Stack<K>::Check(S, 2, 1)) != map.end() ? 1 : 0);
      return 1;
    });
  }
  static int TryGetValue(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& map = Base::Self(S);
      auto it = map.find(Stack<K>::Check(S, 2, 1));
      lua_pushboolean(S, it != map.end() ? 1 : 0);
      Stack<V>::Push(S, it != map.end() ? it->second : V{});
      return 2;
    });
  }
  static int Keys(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& map = Base::Self(S);
      lua_createtable(S, static_cast<int>(map.size()), 0);
      int i = 0;
      for (const auto& entry : map) {
        Stack<K>::Push(S, entry.first);
        lua_rawseti(S, -2, ++i);
      }
      return 1;
    });
  }
  static int Pairs(lua_State* L) {
    return GuardedContainer(L, [](lua_State* S) {
      C& map = Base::Self(S);
      lua_getglobal(S, "next");
      lua_createtable(S, 0, static_cast<int>(map.size()));
      for (const auto& entry : map) {
        Stack<K>::Push(S, entry.first);
        Stack<V>::Push(S, entry.second);
        lua_rawset(S, -3);
      }
      lua_pushnil(S);
      return 3;
    });
  }
};

template <typename C>
void MapOps<C>::Fill(lua_State* L) {
  lua_newtable(L);  // members
  SetMethod(L, "Get", Get);
  SetMethod(L, "Set", Set);
  SetMethod(L, "Add", Add);
  SetMethod(L, "Remove", Remove);
  SetMethod(L, "ContainsKey", ContainsKey);
  SetMethod(L, "TryGetValue", TryGetValue);
  SetMethod(L, "Clear", Base::Clear);
  SetMethod(L, "Keys", Keys);
  SetMethod(L, "Pairs", Pairs);
  FinishContainerMetatable(L, Element, Set, Base::Len, Base::Equal);
}

template <typename C>
struct Stack<std::shared_ptr<C>, std::enable_if_t<IsLiveList<C>::value && !std::is_same_v<C, std::vector<uint8_t>>>>
    : ContainerStack<C, ListOps<C>> {};
template <typename C>
struct Stack<std::shared_ptr<C>, std::enable_if_t<IsLiveMap<C>::value>> : ContainerStack<C, MapOps<C>> {};

}  // namespace luabind
