#pragma once
// typeof(x): the type object of a class table, of an object userdata, or of a registered path.
// Native parameters that name a script class take a TypeObject.

#include <string>

struct lua_State;

namespace luabind {

struct ClassInfo;

struct TypeObject {
  std::string path;            // script path of the class ("CS.Fish")
  ClassInfo* cls = nullptr;    // the class, when it is registered
};

// Installs the global typeof.
void OpenTypeOf(lua_State* L);
// Pushes the (cached) type object of a class.
void PushTypeObject(lua_State* L, ClassInfo& cls);
// Pushes the (cached) type object of a type that has no class (an enum, a plain value type): FullName and
// Name only; no parameter that wants a class accepts it.
void PushNamedTypeObject(lua_State* L, const std::string& path, const std::string& name);
// Reads a type object; false when the value is none.
bool ToTypeObject(lua_State* L, int idx, TypeObject& out);

}  // namespace luabind
