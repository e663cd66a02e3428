/*
 * Implements the Lua module pb, which loads protobuf schemas at run time and encodes, decodes and
 * inspects messages by type name. Each Lua state has one Registry, held in a userdata that the
 * module functions and iterators carry as their first upvalue, so loaded types and options are
 * shared across the state. A typical call checks its arguments, looks up a descriptor in the
 * registry and leaves the conversion of values to pb_codec. Guarded turns C++ exceptions into Lua
 * errors, while malformed data and failed loads are reported as return values.
 */
#include "luabind/modules/pb_module.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>
#include <lua.hpp>

#include "luabind/byte_array.h"
#include "luabind/modules/pb_codec.h"
#include "luabind/modules/pb_registry.h"

namespace {
namespace gp = google::protobuf;
using luabind::pb::Options;
using luabind::pb::Registry;

constexpr const char* kRegistryKey = "luabind.pb.Registry";

// The registry userdata holds a pointer that __gc empties, so a call that arrives after
// the registry was finalized (possible while a state closes) is an error, not a dangling use.
using RegistryHandle = std::unique_ptr<Registry>;

// The userdata's type is not checked, so idx must hold the one PushRegistry made.
Registry& RegistryAt(lua_State* L, int idx) {
  RegistryHandle& handle = *static_cast<RegistryHandle*>(lua_touserdata(L, idx));
  if (!handle) luaL_error(L, "pb registry is closed");
  return *handle;
}

// Every module function carries the registry as upvalue 1.
Registry& Reg(lua_State* L) { return RegistryAt(L, lua_upvalueindex(1)); }

// C++ exceptions become Lua errors after the C++ frames have been unwound.
template <lua_CFunction F>
int Guarded(lua_State* L) {
  try {
    return F(L);
  } catch (const std::exception& e) {
    // The text belongs to the exception, so it is copied to the Lua stack inside the handler.
    // lua_error does not return and therefore waits until the handler has ended and the exception
    // is destroyed.
    lua_pushstring(L, e.what());
  }
  return lua_error(L);
}

// The view points into the Lua string, so the value must stay at idx while it is used. A number
// there is converted to a string in place; code that treats numbers apart has to test the type
// first.
std::string_view CheckName(lua_State* L, int idx) {
  size_t len = 0;
  const char* s = luaL_checklstring(L, idx, &len);
  return {s, len};
}

// Raises an error for an unknown type, whereas Type, Field and Enum answer with nothing or nil.
const gp::Descriptor* CheckMessage(lua_State* L, int idx) {
  const gp::Descriptor* type = Reg(L).FindMessage(CheckName(L, idx));
  if (type == nullptr) luaL_error(L, "type '%s' does not exist", lua_tostring(L, idx));
  return type;
}

void PushString(lua_State* L, const std::string& s) { lua_pushlstring(L, s.data(), s.size()); }

int Load(lua_State* L) {
  std::span<const uint8_t> set = luabind::CheckBytesView(L, 1);
  // A value in the optional means failure. The script then gets false and the text, and needs no
  // pcall.
  if (std::optional<std::string> error = Reg(L).Load(set)) {
    lua_pushboolean(L, 0);
    PushString(L, *error);
    return 2;
  }
  lua_pushboolean(L, 1);
  return 1;
}

// A map-entry type counts its key and value as always present (that is what a map needs). Encoded or
// decoded as a message of its own it keeps only the fields that were set, as every other type does: the
// wire form is filtered to the fields `keep` names.
template <typename Keep>
std::string KeepWireFields(const std::string& wire, Keep keep) {
  // An entry of map<string, int32> made from {key = "a"} serializes to 0A 01 61 10 00. With keep
  // accepting field 1 and refusing field 2, 0A 01 61 remains.
  std::string out;
  gp::io::CodedInputStream input(reinterpret_cast<const uint8_t*>(wire.data()), static_cast<int>(wire.size()));
  {
    gp::io::StringOutputStream stream(&out);
    // The coded stream buffers its output and hands over the rest when destroyed, so out is
    // complete only after this block.
    gp::io::CodedOutputStream coded(&stream);
    // ReadTag gives 0 at the end of the input. SkipField steps over the value, and the form with
    // an output stream also copies the tag and value.
    while (const uint32_t tag = input.ReadTag()) {
      const bool kept = keep(static_cast<int>(gp::internal::WireFormatLite::GetTagFieldNumber(tag)));
      if (!(kept ? gp::internal::WireFormatLite::SkipField(&input, tag, &coded)
                 : gp::internal::WireFormatLite::SkipField(&input, tag))) {
        throw std::runtime_error("map entry did not serialize cleanly");
      }
    }
  }
  return out;
}

// The field numbers present in `data` (well-formed: it parsed).
std::vector<int> WireFieldNumbers(std::span<const uint8_t> data) {
  // Numbers are kept in wire order and may repeat; Decode only asks whether one is there.
  std::vector<int> numbers;
  gp::io::CodedInputStream input(data.data(), static_cast<int>(data.size()));
  while (const uint32_t tag = input.ReadTag()) {
    numbers.push_back(static_cast<int>(gp::internal::WireFormatLite::GetTagFieldNumber(tag)));
    if (!gp::internal::WireFormatLite::SkipField(&input, tag)) break;
  }
  return numbers;
}

std::string Serialize(lua_State* L, const gp::Descriptor* type, int table) {
  std::unique_ptr<gp::Message> message(Reg(L).Prototype(type).New());
  luabind::pb::TableToMessage(L, table, *message);
  // ByteSizeLong also caches the sizes that SerializeWithCachedSizes relies on, so it must run
  // first and the message must not change in between.
  if (message->ByteSizeLong() > static_cast<size_t>(INT_MAX)) throw std::runtime_error("message is too large to encode");
  std::string out;
  {
    gp::io::StringOutputStream stream(&out);
    gp::io::CodedOutputStream coded(&stream);
    coded.SetSerializationDeterministic(true);  // map entries in key order
    // Missing required fields are not reported here, nor by Decode, which uses the partial parse.
    message->SerializeWithCachedSizes(&coded);
  }
  if (type->options().map_entry()) {
    // The callback pushes a name before it reads the table, which would make a relative index
    // point elsewhere.
    const int index = table < 0 ? lua_gettop(L) + table + 1 : table;
    out = KeepWireFields(out, [&](int number) {
      const gp::FieldDescriptor* field = type->FindFieldByNumber(number);
      if (field == nullptr) return true;
      lua_pushlstring(L, field->name().data(), field->name().size());
      lua_rawget(L, index);
      const bool set = !lua_isnil(L, -1);
      lua_pop(L, 1);
      return set;
    });
  }
  return out;
}

int Encode(lua_State* L) {
  const gp::Descriptor* type = CheckMessage(L, 1);
  luaL_checktype(L, 2, LUA_TTABLE);
  std::string out = Serialize(L, type, 2);
  PushString(L, out);
  return 1;
}

int Decode(lua_State* L) {
  const gp::Descriptor* type = CheckMessage(L, 1);
  std::span<const uint8_t> data = luabind::CheckBytesView(L, 2);
  Registry& registry = Reg(L);
  std::unique_ptr<gp::Message> message(registry.Prototype(type).New());
  // The parser takes an int length, so the size is tested before the cast.
  if (data.size() > static_cast<size_t>(INT_MAX) ||
      !message->ParsePartialFromArray(data.data(), static_cast<int>(data.size()))) {
    lua_pushnil(L);
    lua_pushfstring(L, "malformed data for message '%s'", type->full_name().c_str());
    return 2;
  }
  luabind::pb::PushMessage(L, *message, registry.options);
  if (type->options().map_entry() && !registry.options.use_default_values) {
    // Decoding 0A 01 61 as an entry of map<string, int32> first gives {key = "a", value = 0}.
    // Field 2 is not in the data, so value is set to nil, which removes it from the table.
    const std::vector<int> present = WireFieldNumbers(data);
    for (int i = 0; i < type->field_count(); ++i) {
      const gp::FieldDescriptor* field = type->field(i);
      if (std::find(present.begin(), present.end(), field->number()) != present.end()) continue;
      lua_pushnil(L);
      lua_setfield(L, -2, field->name().c_str());
    }
  }
  return 1;
}

int Clear(lua_State* L) {
  // An explicit nil counts as no name, so it clears the whole registry.
  if (lua_isnoneornil(L, 1))
    Reg(L).Clear();
  else
    Reg(L).Hide(CheckName(L, 1));
  return 0;
}

// Returns the number of values pushed, 0 for an unknown name. For a message demo.Item they are
// ".demo.Item", "Item" and "message". Messages are looked up before enums.
int PushTypeInfo(lua_State* L, const Registry& registry, std::string_view name) {
  if (const gp::Descriptor* type = registry.FindMessage(name)) {
    PushString(L, "." + type->full_name());
    PushString(L, type->name());
    lua_pushstring(L, type->options().map_entry() ? "map" : "message");
    return 3;
  }
  if (const gp::EnumDescriptor* type = registry.FindEnum(name)) {
    PushString(L, "." + type->full_name());
    PushString(L, type->name());
    lua_pushliteral(L, "enum");
    return 3;
  }
  return 0;
}

int Type(lua_State* L) { return PushTypeInfo(L, Reg(L), CheckName(L, 1)); }

// Upvalues: registry, array of type names, position in it.
int TypesStep(lua_State* L) {
  const Registry& registry = Reg(L);
  int i = static_cast<int>(lua_tonumber(L, lua_upvalueindex(3)));
  for (;;) {
    lua_rawgeti(L, lua_upvalueindex(2), ++i);
    if (lua_isnil(L, -1)) return 0;
    // The position is stored before the lookup, so a skipped type is not visited again. At the end
    // of the array it stays as it was, and a further call ends at once too.
    lua_pushnumber(L, i);
    lua_replace(L, lua_upvalueindex(3));
    size_t len = 0;
    const char* name = lua_tolstring(L, -1, &len);
    if (int n = PushTypeInfo(L, registry, {name, len})) return n;  // a type cleared meanwhile is skipped
    lua_pop(L, 1);
  }
}

int Types(lua_State* L) {
  // The names are a snapshot: a type loaded during the loop does not turn up in it.
  std::vector<std::string> names = Reg(L).TypeNames();
  // Upvalues are numbered in push order, so the registry goes first, where Reg expects it.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_createtable(L, static_cast<int>(names.size()), 0);
  for (size_t i = 0; i < names.size(); ++i) {
    PushString(L, names[i]);
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, Guarded<TypesStep>, 3);
  return 1;
}

const char* Label(const gp::FieldDescriptor* field) {
  if (field->is_required()) return "required";
  // A packed field is also repeated, so this test must come before the next one.
  if (field->is_packed()) return "packed";
  return field->is_repeated() ? "repeated" : "optional";
}

// Pushes name, number, type, default and label. For optional int32 n = 1 [default = 7] these are
// "n", 1, "int32", 7 and "optional".
int PushFieldInfo(lua_State* L, Registry& registry, const gp::FieldDescriptor* field) {
  PushString(L, field->name());
  lua_pushnumber(L, field->number());
  if (field->message_type() != nullptr)
    PushString(L, "." + field->message_type()->full_name());
  else if (field->enum_type() != nullptr)
    PushString(L, "." + field->enum_type()->full_name());
  else
    lua_pushstring(L, field->type_name());
  // Only a default written in the schema counts; a field without one gives nil, not 0. No field is
  // set in the prototype, so reading from it yields the default.
  if (field->has_default_value())
    luabind::pb::PushField(L, registry.Prototype(field->containing_type()), field, registry.options);
  else
    lua_pushnil(L);
  lua_pushstring(L, Label(field));
  return 5;
}

// A number is taken as a field number and a string as a name, so 1 and "1" are different lookups.
const gp::FieldDescriptor* FindField(lua_State* L, const gp::Descriptor* type, int idx) {
  if (lua_type(L, idx) == LUA_TNUMBER) {
    lua_Number n = lua_tonumber(L, idx);
    // NaN and 2.5 fail the first comparison, infinities the range, so the cast sees only values an
    // int can hold.
    bool valid = n == std::floor(n) && n >= INT_MIN && n <= INT_MAX;
    return valid ? type->FindFieldByNumber(static_cast<int>(n)) : nullptr;
  }
  return type->FindFieldByName(std::string(CheckName(L, idx)));
}

int Field(lua_State* L) {
  Registry& registry = Reg(L);
  const gp::Descriptor* type = registry.FindMessage(CheckName(L, 1));
  const gp::FieldDescriptor* field = type ? FindField(L, type, 2) : nullptr;
  return field ? PushFieldInfo(L, registry, field) : 0;
}

// Upvalues: registry, type name, index of the next field. The type is looked up at every
// step because a pb.load inside the loop rebuilds the descriptors.
int FieldsStep(lua_State* L) {
  Registry& registry = Reg(L);
  const gp::Descriptor* type = registry.FindMessage(CheckName(L, lua_upvalueindex(2)));
  int i = static_cast<int>(lua_tonumber(L, lua_upvalueindex(3)));
  // The bound comes from the type as it is now, so the loop ends early if the type is gone or was
  // rebuilt with fewer fields.
  if (type == nullptr || i >= type->field_count()) return 0;
  lua_pushnumber(L, i + 1);
  lua_replace(L, lua_upvalueindex(3));
  return PushFieldInfo(L, registry, type->field(i));
}

int Fields(lua_State* L) {
  const gp::Descriptor* type = CheckMessage(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  PushString(L, type->full_name());
  lua_pushnumber(L, 0);
  lua_pushcclosure(L, Guarded<FieldsStep>, 3);
  return 1;
}

int Enum(lua_State* L) {
  const gp::EnumDescriptor* type = Reg(L).FindEnum(CheckName(L, 1));
  if (lua_type(L, 2) == LUA_TNUMBER) {
    lua_Number n = lua_tonumber(L, 2);
    // An unknown enum makes valid false, so type is not dereferenced and the script gets nil.
    bool valid = type && n == std::floor(n) && n >= INT_MIN && n <= INT_MAX;
    const gp::EnumValueDescriptor* value = valid ? type->FindValueByNumber(static_cast<int>(n)) : nullptr;
    value ? PushString(L, value->name()) : lua_pushnil(L);
    return 1;
  }
  std::string name(CheckName(L, 2));
  const gp::EnumValueDescriptor* value = type ? type->FindValueByName(name) : nullptr;
  value ? lua_pushnumber(L, value->number()) : lua_pushnil(L);
  return 1;
}

// Covers fields without a written default too, unlike PushFieldInfo: a plain int32 gives 0 and a
// plain string "".
int Defaults(lua_State* L) {
  const gp::Descriptor* type = CheckMessage(L, 1);
  Registry& registry = Reg(L);
  const gp::Message& prototype = registry.Prototype(type);
  lua_createtable(L, 0, type->field_count());
  for (int i = 0; i < type->field_count(); ++i) {
    const gp::FieldDescriptor* field = type->field(i);
    if (!luabind::pb::HasScalarDefault(field)) continue;
    luabind::pb::PushField(L, prototype, field, registry.options);
    lua_setfield(L, -2, field->name().c_str());
  }
  return 1;
}

int Option(lua_State* L) {
  struct Switch {
    std::string_view name;
    bool Options::*flag;
    bool value;
  };
  static constexpr Switch kSwitches[] = {
      {"enum_as_name", &Options::enum_as_name, true},
      {"enum_as_value", &Options::enum_as_name, false},
      {"int64_as_number", &Options::int64_as_string, false},
      {"int64_as_string", &Options::int64_as_string, true},
      {"no_default_values", &Options::use_default_values, false},
      {"use_default_values", &Options::use_default_values, true},
  };
  std::string_view name = CheckName(L, 1);
  for (const Switch& s : kSwitches) {
    if (s.name == name) {
      // Two names share each flag, so the latest call wins. The change applies to later calls
      // throughout this Lua state.
      Reg(L).options.*s.flag = s.value;
      return 0;
    }
  }
  return luaL_error(L, "unknown option '%s'", lua_tostring(L, 1));
}

int CollectRegistry(lua_State* L) {
  // reset leaves the null handle that RegistryAt tests for. Lua frees the userdata memory itself,
  // and a null unique_ptr has nothing left to destroy.
  static_cast<RegistryHandle*>(lua_touserdata(L, 1))->reset();
  return 0;
}

// Pushes this state's registry, creating it on first use.
void PushRegistry(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, kRegistryKey);
  // Opening the module again in the same state finds the first registry, with its types and
  // options.
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  // lua_newuserdata returns raw memory, so an empty handle is constructed in it before __gc is
  // attached. The Registry is created only after that and has an owner from the start; if an
  // earlier step fails, just a null handle is left to collect.
  auto* handle = std::construct_at(static_cast<RegistryHandle*>(lua_newuserdata(L, sizeof(RegistryHandle))));
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, CollectRegistry);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);
  *handle = std::make_unique<Registry>();
  // lua_setfield pops this copy, and the original stays on the stack for the caller.
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, kRegistryKey);
}

int Open(lua_State* L) {
  static const luaL_Reg kFunctions[] = {
      {"load", Guarded<Load>},       {"encode", Guarded<Encode>}, {"decode", Guarded<Decode>},
      {"clear", Guarded<Clear>},     {"type", Guarded<Type>},     {"types", Guarded<Types>},
      {"field", Guarded<Field>},     {"fields", Guarded<Fields>}, {"enum", Guarded<Enum>},
      {"defaults", Guarded<Defaults>}, {"option", Guarded<Option>}, {nullptr, nullptr},
  };
  lua_createtable(L, 0, 11);
  PushRegistry(L);
  // Pops the userdata and makes it upvalue 1 of each function, leaving the module table on top as
  // the result.
  luaL_setfuncs(L, kFunctions, 1);
  return 1;
}

}  // namespace

// This function has no upvalues, so Open must not call Reg.
extern "C" int luaopen_pb(lua_State* L) { return Guarded<Open>(L); }
