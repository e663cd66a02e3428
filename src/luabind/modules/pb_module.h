#pragma once

// The `pb` Lua module: protobuf messages as Lua tables, on descriptors loaded at run time.
// One descriptor registry per Lua state; luaopen_pb returns the module table and sets no global.
//
//   pb.load(set)              load a serialized FileDescriptorSet (string or byte array), e.g. the
//                             output of `protoc --include_imports --descriptor_set_out`; a file that
//                             is already loaded is replaced. Returns true, or false and an error text
//                             (nothing changes on failure).
//   pb.encode(type, table)    -> string with the message's wire bytes (map entries sorted by key);
//                             bad values raise a Lua error naming the field.
//   pb.decode(type, data)     -> table, from a string or byte array; malformed data returns nil, err.
//   pb.clear()                forget every type;  pb.clear(type): hide one type from lookups (fields
//                             of other messages that use it keep working).
//   pb.type(name)             -> name, basename, "message" | "map" | "enum"; nothing if unknown.
//   pb.types()                iterator over the same three values for every loaded type.
//   pb.field(type, name|num)  -> name, number, type, default, label; nothing if unknown.
//                             type is the scalar name ("int32", "bytes", ...) or ".pkg.Msg" for
//                             messages and enums; default is the declared default or nil; label is
//                             "optional", "required", "repeated" or "packed".
//   pb.fields(type)           iterator over the same five values, in declaration order.
//   pb.enum(type, name|num)   -> the number of a value name, or the name of a number; nil if unknown.
//   pb.defaults(type)         -> table of the default value of every scalar field (not repeated,
//                             not a message, not in a oneof).
//   pb.option(name)           set an option (an unknown name is an error):
//                               "enum_as_name" (default) / "enum_as_value"
//                               "int64_as_number" (default) / "int64_as_string"
//                               "no_default_values" (default) / "use_default_values"
//
// Type names take an optional leading ".". Encoding unknown or decoding a hidden type is an error.
// Decoded values:
//   - enums as value names (numbers with enum_as_value, and for numbers the enum does not name;
//     a proto2 message keeps such numbers only as unknown fields, which decoding leaves out);
//   - 64-bit integers as Lua numbers (exact up to 2^53), or decimal strings with int64_as_string;
//     encoding accepts numbers and decimal strings for every integer field;
//   - a scalar field that is not present is absent from the table, unless use_default_values;
//   - repeated fields as Lua arrays, maps as Lua tables, nested messages as tables,
//     string and bytes fields as Lua strings (encoding also takes byte arrays).
// Required fields are not enforced either way. Keys of an encoded table that are not field names
// are ignored.

struct lua_State;

extern "C" int luaopen_pb(lua_State* L);
