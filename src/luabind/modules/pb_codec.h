#pragma once

// Conversion between Lua tables and protobuf messages for the `pb` module.
// Both directions throw std::runtime_error (naming the field) on bad input; the
// module turns that into a Lua error once the C++ frames are gone.

#include <google/protobuf/message.h>

#include "luabind/modules/pb_registry.h"

struct lua_State;

namespace luabind::pb {

// Fills `message` from the table at stack index `idx`, read raw (metatables are not
// consulted). Keys that are not field names are ignored; nil fields stay unset.
void TableToMessage(lua_State* L, int idx, google::protobuf::Message& message);

// Pushes a new table holding `message`.
void PushMessage(lua_State* L, const google::protobuf::Message& message, const Options& options);

// Pushes the value of a singular field (its default when unset).
void PushField(lua_State* L, const google::protobuf::Message& message, const google::protobuf::FieldDescriptor* field,
               const Options& options);

// True for the fields that use_default_values and pb.defaults fill: singular, not a
// message, not a member of a real oneof.
bool HasScalarDefault(const google::protobuf::FieldDescriptor* field);

}  // namespace luabind::pb
