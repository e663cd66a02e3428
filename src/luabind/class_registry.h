#pragma once
// The classes and enums one state knows: what the object translator and the registration DSL share.
// Each registered C++ type gets a small dense slot number so a wrapper finds its class without hashing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

struct lua_State;

namespace engine {
class AsyncOperation;
}

namespace luabind {

class LuaState;

// Dense per-process number of a C++ type (immutable once handed out; not state to reset).
size_t NextTypeSlot();
// Inlined: every wrapper asks for its class's slot.
template <typename T>
[[gnu::always_inline]] inline size_t TypeSlot() {
  static const size_t slot = NextTypeSlot();
  return slot;
}

struct ClassInfo {
  LuaState* state = nullptr;
  size_t slot = static_cast<size_t>(-1);  // the type's slot (none for static libraries)
  std::string name;  // simple name ("DownloadInGame")
  std::string path;  // script path ("CS.DownloadInGame")
  std::optional<std::type_index> type;      // absent for static libraries
  std::optional<std::type_index> baseType;  // the registered base, linked once it is registered
  ClassInfo* base = nullptr;
  void* (*toBase)(void*) = nullptr;         // derived pointer -> base pointer
  bool isEngineObject = false;
  engine::AsyncOperation* (*toOperation)(void*) = nullptr;  // set when the type is an asynchronous operation
  int tableRef = -2;          // class table, also the metatable of its instances
  int gettersRef = -2;        // instance variables
  int settersRef = -2;
  int staticGettersRef = -2;  // static variables
  int staticSettersRef = -2;
  // Instance lookup flattened over the base chain: name -> member, getter (light userdata) or false
  // (write-only). Rebuilt when the registry's version moved on since it was built.
  int indexRef = -2;
  uint64_t indexVersion = 0;
};

struct EnumInfo {
  std::string path;
  int tableRef = -2;   // the enum table
  int metaRef = -2;    // metatable of the cached value userdata
  int cacheRef = -2;   // number -> cached userdata
  std::unordered_map<int64_t, std::string> names;
};

struct Overload {
  int (*fn)(lua_State*);                      // reads the arguments it was matched for
  bool (*matches)(lua_State*, bool strict);
  int (*checked)(lua_State*);                 // fn behind an argument-count check: a name's only signature
};

// The overloads of one name; the error text names the script path.
struct OverloadSet {
  std::string errorText;
  std::vector<Overload> overloads;
};

class ClassRegistry {
 public:
  ClassInfo* Find(size_t slot) const { return slot < bySlot_.size() ? bySlot_[slot] : nullptr; }
  ClassInfo* Find(std::type_index type) const;
  // Finds or makes the record of a class.
  ClassInfo& Declare(size_t slot, std::type_index type);
  // Links every class that waited for `type` as its base (called once the base's table exists).
  void LinkWaitingSubclasses(std::type_index type);
  ClassInfo& DeclareStatic(const std::string& path);
  // Links cls to its base when the base is registered, or keeps it waiting.
  void LinkBase(ClassInfo& cls);

  EnumInfo* FindEnum(std::type_index type) const;
  EnumInfo& DeclareEnum(std::type_index type);

  // Lazily bound types: the opener that registers a type on first push.
  void SetLazyOpener(std::type_index type, int (*opener)(lua_State*)) { lazy_.emplace(type, opener); }
  int (*LazyOpener(std::type_index type) const)(lua_State*);

  // Bumped by every change to a class table or its variables, so flattened lookups get rebuilt.
  uint64_t version() const { return version_; }
  void Touch() { ++version_; }

  OverloadSet& Overloads(const std::string& fullName) {
    auto& entry = overloads_[fullName];
    if (!entry) entry = std::make_unique<OverloadSet>();
    return *entry;
  }
  // The key of a function's overloads: the script path of its class or module and its name.
  static std::string OverloadKey(const std::string& path, const std::string& name) { return path + "\n" + name; }
  // The overloads registered under that path and name; null when there are none.
  const OverloadSet* FindOverloads(const std::string& path, const std::string& name) const {
    auto it = overloads_.find(OverloadKey(path, name));
    return it == overloads_.end() ? nullptr : it->second.get();
  }

  // For tools that walk the script tree: the record behind a pointer found in it (a class table's
  // "__class", a function entry's second upvalue), or null when the pointer is no record of this registry.
  const ClassInfo* FindClassRecord(const void* p) const;
  const OverloadSet* FindOverloadSet(const void* p) const;

 private:
  std::vector<ClassInfo*> bySlot_;
  std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> byType_;
  std::vector<std::unique_ptr<ClassInfo>> statics_;
  std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums_;
  std::unordered_map<std::type_index, int (*)(lua_State*)> lazy_;
  std::unordered_map<std::string, std::unique_ptr<OverloadSet>> overloads_;
  uint64_t version_ = 1;
};

}  // namespace luabind
