#pragma once
// Non-template helpers behind the object and enum conversions of stack.h.

#include <cstdint>
#include <memory>
#include <typeindex>

#include "luabind/class_registry.h"
#include "luabind/object_translator.h"

struct lua_State;

namespace engine {
class AsyncOperation;
}

namespace luabind {

// The class to push an object with: the registered class of its dynamic type, else of its static type,
// binding a lazily loaded type first, else the opaque class of the static type. exact tells whether the
// dynamic type's class was found.
ClassInfo& ClassForPush(lua_State* L, std::type_index dynamicType, std::type_index staticType, size_t staticSlot,
                        bool& exact);
// The class of a native type the scripts have no class for: a member-less "object" that carries the value
// through the scripts and back to a parameter of that type.
ClassInfo& OpaqueClass(lua_State* L, size_t slot, std::type_index type);

// The object in box as a pointer to target's type, or null when it is no instance of target.
void* CastBox(const ObjectBox& box, const ClassInfo* target);

// The object in box as an asynchronous operation (through its registered bases), or null.
engine::AsyncOperation* AsOperation(const ObjectBox& box);

// Throws the error of a member access on a destroyed engine object.
[[noreturn]] void ThrowDestroyed(const ClassInfo& cls);

// The owner of the object behind a box, for building a shared_ptr that keeps it alive.
const std::shared_ptr<void>& BoxHolder(lua_State* L, const ObjectBox& box);

// The registered enum of a type, binding a lazily loaded one first; null for an enum the scripts do not
// know (its values then travel as numbers).
EnumInfo* EnumForPush(lua_State* L, std::type_index type);
// Runs a lazily bound type's opener so its class table exists; a failure of the opener is thrown as
// LuaError.
void RunLazyOpener(lua_State* L, int (*opener)(lua_State*));
// Enums: cached userdata per value.
void PushEnum(lua_State* L, EnumInfo& info, int64_t value);
// Reads a number or an enum userdata of info; false when the value is neither.
bool ToEnum(lua_State* L, int idx, const EnumInfo* info, int64_t& value);
// Metamethods of enum values (used when an enum's value metatable is built).
int EnumIndex(lua_State* L);
int EnumToInt(lua_State* L);
int EnumToString(lua_State* L);

}  // namespace luabind
