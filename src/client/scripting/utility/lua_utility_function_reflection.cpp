// The reflection helpers: types by full name from the allow-list, their enum names, value conversions,
// constructors and methods, each called with the arguments the script passes after the fixed ones.

#include <lua.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "client/core/log/log_manager.h"
#include "client/core/log/stack_trace.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "client/scripting/utility/reflection/reflection_types.h"
#include "client/scripting/utility/reflection/value_conversion.h"
#include "luabind/call.h"
#include "luabind/class_registry.h"
#include "luabind/lua_state.h"
#include "luabind/object_access.h"
#include "luabind/object_translator.h"
#include "luabind/type_object.h"

namespace {

using hx::reflection::ReflectedType;
using hx::reflection::ReflectionTypes;
using hx::reflection::ValueConversion;

// Member-lookup flags.
constexpr int32_t kInstance = 4;
// Each flag is a bit of its own, so a script adds them up: 8 + 16 = 24 asks for public static
// members.
constexpr int32_t kStatic = 8;
constexpr int32_t kPublic = 16;
constexpr int32_t kNonPublic = 32;
// 4 + 8 + 16 = 28 holds both kinds, so the same default passes CheckFlags for static calls and for
// calls on an object.
constexpr int32_t kDefaultFlags = kInstance | kStatic | kPublic;

// A failure of a reflection call: logged, and the helper gives nil.
class ReflectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The script arguments for the called member: everything from `first` to the top.
struct Arguments {
  // An absolute stack index, so it still points at the same argument after the function and the
  // target have been pushed above it.
  int first;
  int count;
};

// Reads a string or number argument as text; nil, a missing argument or any other type throws. A
// number is turned into a string in its own stack slot by lua_tolstring, so a caller that still
// needs the number must read it first.
std::string TextAt(lua_State* L, int idx, const char* what) {
  if (lua_type(L, idx) != LUA_TSTRING && lua_type(L, idx) != LUA_TNUMBER) {
    throw ReflectionError(std::string("Value cannot be null or of type ") + lua_typename(L, lua_type(L, idx)) +
                          ". (Parameter '" + what + "')");
  }
  size_t length = 0;
  const char* text = lua_tolstring(L, idx, &length);
  // Built from the length, so text with embedded zero bytes is kept whole.
  return std::string(text, length);
}

// For the helpers that cannot go on without a type. GetType asks ReflectionTypes::Find itself,
// because there an unknown name is a plain nil and not a failure.
ReflectedType TypeNamed(lua_State* L, const std::string& typeName) {
  auto type = ReflectionTypes::Find(L, typeName);
  if (!type) throw ReflectionError("Could not find a type named '" + typeName + "' open to reflection.");
  return *type;
}

// The flags must ask for public members of the kind the call needs; non-public members are never reachable.
void CheckFlags(int32_t flags, int32_t kind, const std::string& owner, const std::string& method) {
  // Tested before the other flags, so 8 + 16 + 32 is refused for its non-public bit although the
  // public and static bits are there as well.
  if ((flags & kNonPublic) != 0) {
    throw ReflectionError("Non-public members are not reachable through reflection: " + owner + "." + method);
  }
  // Both bits are needed: 4 + 16 = 20 passes for a call on an object but fails for a static one,
  // which needs the 8.
  if ((flags & kPublic) == 0 || (flags & kind) == 0) {
    throw ReflectionError("Method '" + owner + "." + method + "' not found under the lookup flags " +
                          std::to_string(flags) + ".");
  }
}

// Pushes the registered method of that name on the class or its bases; throws when there is none or the
// name is shared by several forms.
void PushMethod(lua_State* L, const luabind::ClassInfo& cls, const std::string& method) {
  // Names that begin with "__" and the name New skip the search and end in the "not found" error,
  // so metamethods and constructors cannot be called by name. CreateInstance fetches New on its
  // own for that reason.
  const bool special = method.rfind("__", 0) == 0 || method == "New";
  const luabind::ClassRegistry& classes = cls.state->Classes();
  for (const luabind::ClassInfo* c = &cls; c != nullptr && !special; c = c->base) {
    // The search goes from the class to its bases, and the nearest class that registers the name
    // decides. If that class has several forms, the call fails even when a base has a single one.
    const luabind::OverloadSet* set = classes.FindOverloads(c->path, method);
    if (set == nullptr) continue;
    if (set->overloads.size() > 1) {
      throw ReflectionError("Ambiguous match found: " + cls.path + "." + method + " has " +
                            std::to_string(set->overloads.size()) + " forms.");
    }
    // The class table and the name are pushed, the raw read replaces the name with the function,
    // and removing the table leaves the function alone on top, where CallWithArguments expects it.
    // The raw read takes no detour through a metatable.
    lua_rawgeti(L, LUA_REGISTRYINDEX, c->tableRef);
    lua_pushlstring(L, method.data(), method.size());
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_isfunction(L, -1)) return;
    // Takes the non-function value off again, so the stack is level before the next base is tried.
    lua_pop(L, 1);
  }
  throw ReflectionError("Method '" + cls.path + "." + method + "' not found.");
}

// Calls the function below `self` (when given) and the arguments; leaves its first result (nil for none).
void CallWithArguments(lua_State* L, const Arguments& args, int self = 0) {
  // The target and arguments are pushed as copies, since lua_pcall consumes what it is given. For
  // InvokeMethod(obj, 'AddDays', 20, 1) the arguments start at index 4 and count is 1, so two
  // values are passed: obj and 1.
  if (self != 0) lua_pushvalue(L, self);
  for (int i = 0; i < args.count; ++i) lua_pushvalue(L, args.first + i);
  // Exactly one result is asked for: Lua drops further ones and supplies nil when the function
  // returns none.
  if (lua_pcall(L, args.count + (self != 0 ? 1 : 0), 1, 0) != 0) {
    // An error value that is neither string nor number has no text, hence the fallback. The text
    // is copied before the pop, because its memory belongs to Lua.
    const std::string message = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "unknown script error";
    lua_pop(L, 1);
    throw ReflectionError("Exception has been thrown by the target of an invocation: " + message);
  }
}

// The static method of an allowed type.
int InvokeStatic(lua_State* L, int32_t flags, int firstArgument) {
  const std::string typeName = TextAt(L, 1, "typeName");
  const std::string method = TextAt(L, 2, "methodName");
  const ReflectedType type = TypeNamed(L, typeName);
  CheckFlags(flags, kStatic, type.fullName, method);
  // An allowed type may have no registered class behind it; it then has no methods to search and
  // is reported as not found.
  if (type.cls == nullptr) throw ReflectionError("Method '" + type.fullName + "." + method + "' not found.");
  // Must be read before PushMethod, whose function would otherwise count as an argument. With
  // firstArgument 3, a top of 3 gives one argument and a top of 2 gives none; Entry has already
  // refused anything smaller.
  const int argumentTop = lua_gettop(L);
  PushMethod(L, *type.cls, method);
  CallWithArguments(L, Arguments{firstArgument, argumentTop - firstArgument + 1});
  return 1;
}

// The method of the object's own type, called on the object.
int InvokeOnObject(lua_State* L, int32_t flags, int firstArgument) {
  // Read before the target is tested, because the error messages for a bad target name the method.
  const std::string method = TextAt(L, 2, "methodName");
  if (lua_isnoneornil(L, 1)) throw ReflectionError("Non-static method requires a target: " + method);
  // Gives null for values that are no bound object, such as a number or the class table itself.
  luabind::ObjectBox* box = luabind::ObjectTranslator::ToBox(L, 1);
  if (box == nullptr) {
    throw ReflectionError(std::string("Method '") + method + "' not found on a " + lua_typename(L, lua_type(L, 1)) +
                          ".");
  }
  if (box->object != nullptr && box->object->destroyed()) {
    throw ReflectionError("The object of type '" + box->cls->path + "' has been destroyed.");
  }
  // The object's own class must be on the allow-list. Holding an object is not enough to call its
  // methods this way, and the test comes before any lookup.
  if (!ReflectionTypes::Allows(box->cls->path)) {
    throw ReflectionError("The type '" + box->cls->path + "' is not open to reflection.");
  }
  CheckFlags(flags, kInstance, box->cls->path, method);
  const int argumentTop = lua_gettop(L);
  PushMethod(L, *box->cls, method);
  // The 1 is the stack index of the target, which is passed ahead of the script's arguments.
  CallWithArguments(L, Arguments{firstArgument, argumentTop - firstArgument + 1}, 1);
  return 1;
}

// Stricter than TextAt: a numeric string is refused here, not converted.
int32_t FlagsAt(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TNUMBER) throw ReflectionError("The member-lookup flags must be a number.");
  return static_cast<int32_t>(lua_tointeger(L, idx));
}

// The entry of a reflection helper: the argument count (at least `fixed`, or exactly when not variadic)
// is checked as the registry checks it; a failure of the body is logged and gives nil.
template <typename Body>
int Entry(lua_State* L, const char* name, int fixed, bool variadic, Body body) {
  // The count is fixed before the body runs: it serves the argument test and later tells the catch
  // block how far to cut the stack back.
  const int count = lua_gettop(L);
  if (count < fixed || (!variadic && count != fixed)) {
    lua_pushfstring(L, "invalid arguments to method: LuaUtilityFunction.%s", name);
    return lua_error(L);
  }
  const int results = luabind::Guarded(L, [&](lua_State* S) {
    try {
      return body(S);
    } catch (const std::exception& e) {
      // The body may have left tables or half-built values on the stack. Cutting back to the
      // script's arguments drops them, so that the nil pushed next is the one result. Every
      // std::exception ends here, including those of the value conversion, not just
      // ReflectionError.
      lua_settop(S, count);
      TemplatePlugins::Log::LogManager::GetInstance().error(hx::TextWithTrace(e));
      lua_pushnil(S);
      return 1;
    }
  });
  // A negative result stands for an error whose value is on the stack. It is raised only here,
  // after the lambda's C++ objects have been destroyed, since lua_error does not return.
  return results < 0 ? lua_error(L) : results;
}

}  // namespace

// Does not go through Entry, which would log a nil name and answer nil instead of raising an error
// in the script.
int LuaUtilityFunction::GetType(lua_State* L) {
  if (lua_gettop(L) != 1) {
    lua_pushliteral(L, "invalid arguments to method: LuaUtilityFunction.GetType");
    return lua_error(L);
  }
  // Not caught: an absent name is the script's error; an unknown name simply gives nil.
  const int results = luabind::Guarded(L, [](lua_State* S) {
    if (lua_isnil(S, 1)) throw std::invalid_argument("Value cannot be null. (Parameter 'typeName')");
    const std::string typeName = TextAt(S, 1, "typeName");
    const auto type = ReflectionTypes::Find(S, typeName);
    // Three outcomes: nil for an unknown name, the type object of a registered class, or one made
    // from the names alone when no class stands behind the type.
    if (!type) lua_pushnil(S);
    else if (type->cls != nullptr) luabind::PushTypeObject(S, *type->cls);
    else luabind::PushNamedTypeObject(S, type->fullName, type->name);
    return 1;
  });
  return results < 0 ? lua_error(L) : results;
}

int LuaUtilityFunction::StringToEnum(lua_State* L) {
  return Entry(L, "StringToEnum", 2, false, [](lua_State* S) {
    // The type is checked before the value, so with both wrong the type is the one reported.
    const std::string typeName = TextAt(S, 2, "typeName");
    const ReflectedType type = TypeNamed(S, typeName);
    if (type.kind != ReflectedType::Kind::Enum) throw ReflectionError("Type provided must be an Enum: " + typeName);
    const std::string value = TextAt(S, 1, "value");
    ReflectionTypes::PushTable(S, type);
    // Kept as an absolute index, because the pushes in the loop below would shift a relative one.
    const int table = lua_gettop(S);
    // A number, or names joined by "," whose values combine.
    int64_t combined = 0;
    const size_t first = value.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string::npos) throw ReflectionError("Must specify valid information for parsing in the string.");
    const char lead = value[first];
    // A digit or sign settles the form for the whole text: '9abc' is parsed as a number and fails,
    // and is not tried as a name.
    if ((lead >= '0' && lead <= '9') || lead == '-' || lead == '+') {
      try {
        combined = ValueConversion::ParseInt64(value);
      } catch (const std::exception&) {
        throw ReflectionError("Requested value '" + value + "' was not found.");
      }
    } else {
      size_t start = 0;
      // The <= lets a trailing comma count as an error: for 'FISH,' start becomes 5, equal to the
      // size, and the empty name that follows is refused.
      while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        std::string name = value.substr(start, comma - start);
        name.erase(0, name.find_first_not_of(" \t\n\v\f\r"));
        name.erase(name.find_last_not_of(" \t\n\v\f\r") + 1);
        lua_getfield(S, table, name.c_str());
        int64_t member = 0;
        // The table also holds functions such as IntToEnum; the userdata test keeps them from
        // passing as members.
        if (name.empty() || lua_type(S, -1) != LUA_TUSERDATA || !luabind::ToEnum(S, -1, nullptr, member)) {
          throw ReflectionError("Requested value '" + name + "' was not found.");
        }
        lua_pop(S, 1);
        // Bitwise or, so members valued 1 and 4 give 5, and naming one twice changes nothing.
        combined |= member;
        start = comma + 1;
      }
    }
    // Turns the number back into an enum value, so the numeric form and the name form end in the
    // same kind of result.
    lua_getfield(S, table, "IntToEnum");
    lua_pushnumber(S, static_cast<lua_Number>(combined));
    if (lua_pcall(S, 1, 1, 0) != 0) throw ReflectionError(lua_tostring(S, -1));
    return 1;
  });
}

int LuaUtilityFunction::ConvertType(lua_State* L) {
  return Entry(L, "ConvertType", 2, false, [](lua_State* S) {
    const ReflectedType type = TypeNamed(S, TextAt(S, 2, "typeName"));
    if (type.kind == ReflectedType::Kind::Value) {
      ValueConversion::PushConverted(S, 1, type.value);
      return 1;
    }
    // A value of a registered class converts only to its own class (or a base of it).
    luabind::ObjectBox* box = luabind::ObjectTranslator::ToBox(S, 1);
    // Nothing is converted here: the script gets back the same userdata it passed in, so the
    // result equals the argument.
    if (type.cls != nullptr && box != nullptr && luabind::CastBox(*box, type.cls) != nullptr) {
      lua_pushvalue(S, 1);
      return 1;
    }
    throw ReflectionError(std::string("Invalid cast from a ") + lua_typename(S, lua_type(S, 1)) + " to '" +
                          type.fullName + "'.");
  });
}

int LuaUtilityFunction::CreateInstance(lua_State* L) {
  return Entry(L, "CreateInstance", 1, true, [](lua_State* S) {
    const ReflectedType type = TypeNamed(S, TextAt(S, 1, "typeName"));
    const Arguments args{2, lua_gettop(S) - 1};
    if (type.kind == ReflectedType::Kind::Value || type.kind == ReflectedType::Kind::Enum) {
      // Value and enum types have only their default here, so extra arguments are refused, not
      // ignored.
      if (args.count != 0) throw ReflectionError("No constructor of '" + type.fullName + "' takes arguments.");
      if (type.kind == ReflectedType::Kind::Value) {
        ValueConversion::PushDefault(S, type.value, type.fullName);
        return 1;
      }
      ReflectionTypes::PushTable(S, type);
      lua_getfield(S, -1, "IntToEnum");
      // The default of an enum is whatever IntToEnum gives for 0, UNKNOWN for CS.LOCAL_RES_TYPE
      // for example.
      lua_pushnumber(S, 0);
      if (lua_pcall(S, 1, 1, 0) != 0) throw ReflectionError(lua_tostring(S, -1));
      return 1;
    }
    // Only the class's own New counts; its bases are not searched. From here on type.cls must be
    // set, which the code relies on for kinds other than Value and Enum.
    if (type.cls->state->Classes().FindOverloads(type.cls->path, "New") == nullptr) {
      throw ReflectionError("No public constructor defined for '" + type.fullName + "'.");
    }
    lua_rawgeti(S, LUA_REGISTRYINDEX, type.cls->tableRef);
    lua_getfield(S, -1, "New");
    lua_remove(S, -2);
    // Several forms of New are no obstacle, unlike in PushMethod: the registered function gets the
    // arguments as they are, and its refusal becomes a ReflectionError.
    CallWithArguments(S, args);
    return 1;
  });
}

int LuaUtilityFunction::InvokeStaticMethod_DefaultFlags(lua_State* L) {
  return Entry(L, "InvokeStaticMethod_DefaultFlags", 2, true,
               [](lua_State* S) { return InvokeStatic(S, kDefaultFlags, 3); });
}

int LuaUtilityFunction::InvokeStaticMethod(lua_State* L) {
  // The flags are read inside the body, so a wrong one is logged and gives nil, while a wrong
  // argument count is raised in the script.
  return Entry(L, "InvokeStaticMethod", 3, true, [](lua_State* S) { return InvokeStatic(S, FlagsAt(S, 3), 4); });
}

int LuaUtilityFunction::InvokeMethod_DefaultFlags(lua_State* L) {
  return Entry(L, "InvokeMethod_DefaultFlags", 2, true,
               [](lua_State* S) { return InvokeOnObject(S, kDefaultFlags, 3); });
}

int LuaUtilityFunction::InvokeMethod(lua_State* L) {
  return Entry(L, "InvokeMethod", 3, true, [](lua_State* S) { return InvokeOnObject(S, FlagsAt(S, 3), 4); });
}
