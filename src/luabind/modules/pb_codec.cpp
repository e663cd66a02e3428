/*
 * Converts between Lua tables and protobuf messages through reflection, so it needs no generated
 * classes. Going in, Encoder walks the fields of the descriptor, picks each one out of the table
 * by name and passes it through a strict converter that throws on a wrong type or range. Going
 * out, Decoder lists the fields that are set and builds a new table, shaped by the Options flags.
 * Both recurse for nested messages, counting depth from 0 and reserving Lua stack at each level. A
 * throw undoes nothing: values stay on the Lua stack and the message may be partly filled.
 */
#include "luabind/modules/pb_codec.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <lua.hpp>

#include "luabind/byte_array.h"
#include "engine/text/decimal.h"

namespace luabind::pb {
namespace gp = google::protobuf;
namespace {

// Deeper tables are refused: it also catches a table that contains itself.
constexpr int kMaxDepth = 100;

// Throws instead of raising a Lua error, so the callers' strings and vectors are destroyed on the
// way out. Being noreturn, it can end a converter that would otherwise have to return a value.
[[noreturn]] void Fail(const gp::FieldDescriptor* field, const std::string& what) {
  throw std::runtime_error("field '" + field->full_name() + "': " + what);
}

// The outermost message has depth 0 and depth 100 still passes, so 101 levels fit. A message held
// in a map uses up two levels, one for the entry and one for itself.
void CheckDepth(int depth, const gp::Descriptor* type) {
  if (depth > kMaxDepth) throw std::runtime_error("message '" + type->full_name() + "' is nested too deeply");
}

// Lua promises a C function only 20 free slots, and each nesting level keeps its values on the
// stack while the next one runs, so both directions reserve slots level by level.
void CheckStack(lua_State* L, int extra) {
  if (!lua_checkstack(L, extra)) throw std::runtime_error("Lua stack overflow");
}

std::string TypeOf(lua_State* L, int idx) { return lua_typename(L, lua_type(L, idx)); }

// A Lua number (integral and in range) or a decimal string, as an integer of type Int.
template <typename Int>
Int ToInteger(lua_State* L, int idx, const gp::FieldDescriptor* field) {
  // Tests the stored type because lua_isnumber would also accept numeric strings. Those go to the
  // parser below, which keeps 64-bit values exact where a double would round them.
  if (lua_type(L, idx) == LUA_TNUMBER) {
    lua_Number d = lua_tonumber(L, idx);
    const lua_Number lo = static_cast<lua_Number>(std::numeric_limits<Int>::min());
    // digits leaves out the sign bit: 31 for int32_t gives 2^31, 64 for uint64_t gives 2^64. These
    // powers are exact doubles, while the largest 64-bit integers are not, hence the exclusive
    // bound.
    const lua_Number hi = std::ldexp(1.0, std::numeric_limits<Int>::digits);  // exclusive
    // NaN differs from its own floor and stops here; an infinity equals its floor and is caught by
    // the range test. Both tests must precede the cast, which is undefined for values out of
    // range.
    if (d != std::floor(d)) Fail(field, "number has no integer representation");
    if (!(d >= lo && d < hi)) Fail(field, "integer out of range");
    return static_cast<Int>(d);
  }
  if (lua_type(L, idx) == LUA_TSTRING) {
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    const auto value = engine::ParseDecimal<Int>(std::string_view(s, len), {});
    if (!value) Fail(field, "invalid integer '" + std::string(s, len) + "'");
    return *value;
  }
  Fail(field, "integer expected, got " + TypeOf(L, idx));
}

// Unlike integer fields, floating-point fields take no numeric strings: "1.5" throws.
double ToNumber(lua_State* L, int idx, const gp::FieldDescriptor* field) {
  if (lua_type(L, idx) != LUA_TNUMBER) Fail(field, "number expected, got " + TypeOf(L, idx));
  return lua_tonumber(L, idx);
}

// Lua truthiness does not apply: 0, 1 and "true" all throw.
bool ToBool(lua_State* L, int idx, const gp::FieldDescriptor* field) {
  if (lua_type(L, idx) != LUA_TBOOLEAN) Fail(field, "boolean expected, got " + TypeOf(L, idx));
  return lua_toboolean(L, idx) != 0;
}

// Takes a Lua string or a byte array, by length, so zero bytes are kept. A number throws and is
// not turned into its text.
std::string ToBytes(lua_State* L, int idx, const gp::FieldDescriptor* field) {
  if (lua_type(L, idx) == LUA_TSTRING) {
    size_t len = 0;
    const char* s = lua_tolstring(L, idx, &len);
    return {s, len};
  }
  if (SharedBytes bytes = ToByteArray(L, idx)) return {bytes->begin(), bytes->end()};
  Fail(field, "string expected, got " + TypeOf(L, idx));
}

// A name must belong to the enum, while a number only has to fit int32_t and may be one the enum
// does not name.
int ToEnum(lua_State* L, int idx, const gp::FieldDescriptor* field) {
  if (lua_type(L, idx) == LUA_TSTRING) {
    const gp::EnumValueDescriptor* value = field->enum_type()->FindValueByName(lua_tostring(L, idx));
    if (value == nullptr)
      Fail(field, std::string("unknown value '") + lua_tostring(L, idx) + "' of enum " + field->enum_type()->full_name());
    return value->number();
  }
  if (lua_type(L, idx) == LUA_TNUMBER) return ToInteger<int32_t>(L, idx, field);
  Fail(field, "enum name or number expected, got " + TypeOf(L, idx));
}

// Writes one Lua table into a message. Fill handles the fields of one message and Store a single
// value, calling Fill again for a nested message; StoreRepeated and StoreMap loop over Store.
class Encoder {
 public:
  explicit Encoder(lua_State* L) : L_(L) {}

  void Fill(int idx, gp::Message& message, int depth) {
    const gp::Descriptor* type = message.GetDescriptor();
    CheckDepth(depth, type);
    // A field's value, a map key and a map value can be on the stack together; a nested Fill
    // reserves its own slots.
    CheckStack(L_, 4);
    // The pushes below would shift a relative index, so it is made absolute: -1 with 5 values on
    // the stack becomes 5.
    idx = idx < 0 ? lua_gettop(L_) + idx + 1 : idx;
    // If the table sets several members of one oneof, the last in declaration order wins, since
    // setting one clears the others.
    for (int i = 0; i < type->field_count(); ++i) {
      const gp::FieldDescriptor* field = type->field(i);
      // Raw access: no metamethod (and so no script) runs while descriptors are in use.
      lua_pushlstring(L_, field->name().data(), field->name().size());
      lua_rawget(L_, idx);
      int top = lua_gettop(L_);
      if (!lua_isnil(L_, top)) {
        if (field->is_map())
          StoreMap(message, field, top, depth);
        else if (field->is_repeated())
          StoreRepeated(message, field, top, depth);
        else
          Store(message, field, top, false, depth);
      }
      lua_pop(L_, 1);
    }
  }

 private:
  void CheckTable(int idx, const gp::FieldDescriptor* field) {
    if (lua_type(L_, idx) != LUA_TTABLE) Fail(field, "table expected, got " + TypeOf(L_, idx));
  }

  // Sets (or, with `add`, appends) the value at `idx` to `field`.
  void Store(gp::Message& m, const gp::FieldDescriptor* f, int idx, bool add, int depth) {
    const gp::Reflection* r = m.GetReflection();
    switch (f->cpp_type()) {
      case gp::FieldDescriptor::CPPTYPE_INT32: {
        int32_t v = ToInteger<int32_t>(L_, idx, f);
        add ? r->AddInt32(&m, f, v) : r->SetInt32(&m, f, v);
        break;
      }
      case gp::FieldDescriptor::CPPTYPE_INT64: {
        int64_t v = ToInteger<int64_t>(L_, idx, f);
        add ? r->AddInt64(&m, f, v) : r->SetInt64(&m, f, v);
        break;
      }
      case gp::FieldDescriptor::CPPTYPE_UINT32: {
        uint32_t v = ToInteger<uint32_t>(L_, idx, f);
        add ? r->AddUInt32(&m, f, v) : r->SetUInt32(&m, f, v);
        break;
      }
      case gp::FieldDescriptor::CPPTYPE_UINT64: {
        uint64_t v = ToInteger<uint64_t>(L_, idx, f);
        add ? r->AddUInt64(&m, f, v) : r->SetUInt64(&m, f, v);
        break;
      }
      case gp::FieldDescriptor::CPPTYPE_DOUBLE: {
        double v = ToNumber(L_, idx, f);
        add ? r->AddDouble(&m, f, v) : r->SetDouble(&m, f, v);
        break;
      }
      case gp::FieldDescriptor::CPPTYPE_FLOAT: {
        // Rounds to single precision: 0.1 comes back to Lua as 0.10000000149011612.
        float v = static_cast<float>(ToNumber(L_, idx, f));
        add ? r->AddFloat(&m, f, v) : r->SetFloat(&m, f, v);
        break;
      }
      case gp::FieldDescriptor::CPPTYPE_BOOL: {
        bool v = ToBool(L_, idx, f);
        add ? r->AddBool(&m, f, v) : r->SetBool(&m, f, v);
        break;
      }
      case gp::FieldDescriptor::CPPTYPE_ENUM: {
        int v = ToEnum(L_, idx, f);
        add ? r->AddEnumValue(&m, f, v) : r->SetEnumValue(&m, f, v);
        break;
      }
      case gp::FieldDescriptor::CPPTYPE_STRING: {
        std::string v = ToBytes(L_, idx, f);
        add ? r->AddString(&m, f, std::move(v)) : r->SetString(&m, f, std::move(v));
        break;
      }
      case gp::FieldDescriptor::CPPTYPE_MESSAGE:
        CheckTable(idx, f);
        // MutableMessage marks the field as present even when the table is empty, so an empty
        // table differs from leaving the field out.
        Fill(idx, add ? *r->AddMessage(&m, f) : *r->MutableMessage(&m, f), depth + 1);
        break;
    }
  }

  void StoreRepeated(gp::Message& m, const gp::FieldDescriptor* f, int idx, int depth) {
    CheckTable(idx, f);
    // An empty table adds nothing, and keys outside 1..n are ignored.
    size_t n = lua_objlen(L_, idx);
    for (size_t i = 1; i <= n; ++i) {
      lua_rawgeti(L_, idx, static_cast<int>(i));
      // The length of a table with holes may reach past a nil. Skipping the nil would silently
      // move the later elements down.
      if (lua_isnil(L_, -1)) Fail(f, "nil at index " + std::to_string(i) + " of a repeated field");
      Store(m, f, lua_gettop(L_), true, depth);
      lua_pop(L_, 1);
    }
  }

  void StoreMap(gp::Message& m, const gp::FieldDescriptor* f, int idx, int depth) {
    CheckTable(idx, f);
    const gp::Descriptor* entry = f->message_type();
    lua_pushnil(L_);
    // lua_next needs the previous key unchanged on top, so only the value is popped at the end of
    // each pass. The converters leave keys as they are, because they call lua_tolstring only on
    // real strings.
    while (lua_next(L_, idx) != 0) {
      int top = lua_gettop(L_);
      // Reflection presents a map as a repeated field of entry messages, so each pair is appended
      // as one entry whose key and value are then stored like singular fields.
      gp::Message& pair = *m.GetReflection()->AddMessage(&m, f);
      Store(pair, entry->map_key(), top - 1, false, depth + 1);
      Store(pair, entry->map_value(), top, false, depth + 1);
      lua_pop(L_, 1);
    }
  }

  lua_State* L_;
};

// As a number, a value beyond 2^53 may be rounded: 9007199254740993 reaches Lua as
// 9007199254740992. The string form is exact, and ToInteger accepts it on the way back.
void PushInt64(lua_State* L, int64_t v, const Options& options) {
  if (options.int64_as_string) {
    std::string s = std::to_string(v);
    lua_pushlstring(L, s.data(), s.size());
  } else {
    lua_pushnumber(L, static_cast<lua_Number>(v));
  }
}

// As a number, the largest value, 2^64 - 1, becomes 2^64, which ToInteger<uint64_t> refuses; only
// the string form makes that round trip.
void PushUInt64(lua_State* L, uint64_t v, const Options& options) {
  if (options.int64_as_string) {
    std::string s = std::to_string(v);
    lua_pushlstring(L, s.data(), s.size());
  } else {
    lua_pushnumber(L, static_cast<lua_Number>(v));
  }
}

void PushEnum(lua_State* L, const gp::EnumDescriptor* type, int v, const Options& options) {
  // If several names share one number, the lookup gives the first one declared, which may not be
  // the name that was encoded.
  const gp::EnumValueDescriptor* value = options.enum_as_name ? type->FindValueByNumber(v) : nullptr;
  if (value != nullptr)
    lua_pushlstring(L, value->name().data(), value->name().size());
  else
    lua_pushnumber(L, v);  // enum_as_value, or a number the enum does not name
}

// Builds Lua values from a message. A call to Push or PushValue leaves one value on the stack for
// the caller to store or return. The options are held by reference and must outlive the decoder.
class Decoder {
 public:
  Decoder(lua_State* L, const Options& options) : L_(L), options_(options) {}

  void Push(const gp::Message& m, int depth) {
    CheckDepth(depth, m.GetDescriptor());
    CheckStack(L_, 6);
    const gp::Reflection* r = m.GetReflection();
    std::vector<const gp::FieldDescriptor*> fields;
    // ListFields reports singular fields that are present and repeated or map fields that are not
    // empty. An empty list therefore gets no key, and neither does a zero in a field without
    // presence.
    r->ListFields(m, &fields);
    lua_createtable(L_, 0, static_cast<int>(fields.size()));
    for (const gp::FieldDescriptor* f : fields) {
      if (f->is_map())
        PushMap(m, f, depth);
      else if (f->is_repeated())
        PushRepeated(m, f, depth);
      else
        PushValue(m, f, -1, depth);
      lua_setfield(L_, -2, f->name().c_str());
    }
    if (!options_.use_default_values) return;
    const gp::Descriptor* type = m.GetDescriptor();
    for (int i = 0; i < type->field_count(); ++i) {
      const gp::FieldDescriptor* f = type->field(i);
      // The order of the tests matters: HasField must not be asked about a repeated field, and
      // HasScalarDefault rules those out first. Reading an unset field then yields its default.
      if (!HasScalarDefault(f) || r->HasField(m, f)) continue;
      PushValue(m, f, -1, depth);
      lua_setfield(L_, -2, f->name().c_str());
    }
  }

  // Pushes element `i` of a repeated field, or the singular field when i < 0.
  void PushValue(const gp::Message& m, const gp::FieldDescriptor* f, int i, int depth) {
    const gp::Reflection* r = m.GetReflection();
    const bool rep = i >= 0;
    switch (f->cpp_type()) {
      case gp::FieldDescriptor::CPPTYPE_INT32:
        lua_pushnumber(L_, rep ? r->GetRepeatedInt32(m, f, i) : r->GetInt32(m, f));
        break;
      case gp::FieldDescriptor::CPPTYPE_UINT32:
        lua_pushnumber(L_, rep ? r->GetRepeatedUInt32(m, f, i) : r->GetUInt32(m, f));
        break;
      case gp::FieldDescriptor::CPPTYPE_INT64:
        PushInt64(L_, rep ? r->GetRepeatedInt64(m, f, i) : r->GetInt64(m, f), options_);
        break;
      case gp::FieldDescriptor::CPPTYPE_UINT64:
        PushUInt64(L_, rep ? r->GetRepeatedUInt64(m, f, i) : r->GetUInt64(m, f), options_);
        break;
      case gp::FieldDescriptor::CPPTYPE_DOUBLE:
        lua_pushnumber(L_, rep ? r->GetRepeatedDouble(m, f, i) : r->GetDouble(m, f));
        break;
      case gp::FieldDescriptor::CPPTYPE_FLOAT:
        lua_pushnumber(L_, rep ? r->GetRepeatedFloat(m, f, i) : r->GetFloat(m, f));
        break;
      case gp::FieldDescriptor::CPPTYPE_BOOL:
        lua_pushboolean(L_, rep ? r->GetRepeatedBool(m, f, i) : r->GetBool(m, f));
        break;
      case gp::FieldDescriptor::CPPTYPE_ENUM:
        PushEnum(L_, f->enum_type(), rep ? r->GetRepeatedEnumValue(m, f, i) : r->GetEnumValue(m, f), options_);
        break;
      case gp::FieldDescriptor::CPPTYPE_STRING: {
        // The reference may point into the message or into scratch, so scratch must live until
        // lua_pushlstring has copied the bytes.
        std::string scratch;
        const std::string& s = rep ? r->GetRepeatedStringReference(m, f, i, &scratch) : r->GetStringReference(m, f, &scratch);
        lua_pushlstring(L_, s.data(), s.size());
        break;
      }
      case gp::FieldDescriptor::CPPTYPE_MESSAGE:
        Push(rep ? r->GetRepeatedMessage(m, f, i) : r->GetMessage(m, f), depth + 1);
        break;
    }
  }

 private:
  void PushRepeated(const gp::Message& m, const gp::FieldDescriptor* f, int depth) {
    int n = m.GetReflection()->FieldSize(m, f);
    lua_createtable(L_, n, 0);
    for (int i = 0; i < n; ++i) {
      PushValue(m, f, i, depth);
      lua_rawseti(L_, -2, i + 1);
    }
  }

  void PushMap(const gp::Message& m, const gp::FieldDescriptor* f, int depth) {
    const gp::Reflection* r = m.GetReflection();
    const gp::Descriptor* entry = f->message_type();
    int n = r->FieldSize(m, f);
    lua_createtable(L_, 0, n);
    for (int i = 0; i < n; ++i) {
      const gp::Message& pair = r->GetRepeatedMessage(m, f, i);
      // Keys follow the options too: with int64_as_string, the int64 key 5 is found under "5", not
      // 5. As numbers, two keys that round to the same double share one slot, and the later entry
      // stays.
      PushValue(pair, entry->map_key(), -1, depth + 1);
      PushValue(pair, entry->map_value(), -1, depth + 1);
      lua_rawset(L_, -3);
    }
  }

  lua_State* L_;
  const Options& options_;
};

}  // namespace

void TableToMessage(lua_State* L, int idx, gp::Message& message) { Encoder(L).Fill(idx, message, 0); }

void PushMessage(lua_State* L, const gp::Message& message, const Options& options) {
  Decoder(L, options).Push(message, 0);
}

void PushField(lua_State* L, const gp::Message& message, const gp::FieldDescriptor* field, const Options& options) {
  Decoder(L, options).PushValue(message, field, -1, 0);
}

// A oneof member is left out because filling it in would make it look chosen. A proto3 optional
// field sits in a synthetic oneof, which real_containing_oneof ignores, so it does count.
bool HasScalarDefault(const gp::FieldDescriptor* field) {
  return !field->is_repeated() && field->cpp_type() != gp::FieldDescriptor::CPPTYPE_MESSAGE &&
         field->real_containing_oneof() == nullptr;
}

}  // namespace luabind::pb
