// The class library as the scripts see it (module "Std"): the date-time value, the byte streams and the
// one-argument action over LuaByteDataBuffer.

#include <lua.hpp>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/scripting/binder/date_time_crossing.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/records/data_for_kesp.h"
#include "engine/io/stream.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

using hx::TickDateTime;

TickDateTime FromTicks(int64_t ticks) { return TickDateTime(ticks); }
TickDateTime FromDate(int32_t year, int32_t month, int32_t day) { return TickDateTime::FromParts(year, month, day); }
TickDateTime FromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  return TickDateTime::FromParts(year, month, day, hour, minute, second);
}
TickDateTime Now() { return TickDateTime::Now(); }
TickDateTime AddDays(TickDateTime* self, double days) {
  return TickDateTime(self->Ticks() + static_cast<int64_t>(days * static_cast<double>(TickDateTime::kTicksPerDay)));
}
TickDateTime AddSeconds(TickDateTime* self, double seconds) {
  return TickDateTime(self->Ticks() + static_cast<int64_t>(seconds * static_cast<double>(TickDateTime::kTicksPerSecond)));
}

// Comparisons by value; a value compared with anything else is simply unequal.
template <typename Compare>
int CompareDates(lua_State* L) {
  const TickDateTime a = luabind::Stack<TickDateTime>::Get(L, 1);
  const TickDateTime b = luabind::Stack<TickDateTime>::Get(L, 2);
  const bool both = luabind::Stack<TickDateTime>::Is(L, 1, true) && luabind::Stack<TickDateTime>::Is(L, 2, true);
  lua_pushboolean(L, both && Compare{}(a, b) ? 1 : 0);
  return 1;
}

int DateToString(lua_State* L) {
  const TickDateTime d = luabind::Stack<TickDateTime>::Get(L, 1);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(),
                d.Second());
  lua_pushstring(L, text);
  return 1;
}

std::shared_ptr<engine::MemoryStream> MemoryStreamOf(const std::vector<uint8_t>& bytes) {
  return std::make_shared<engine::MemoryStream>(bytes);
}

}  // namespace

void RegisterClassLibrary(luabind::Registrar& r) {
  r.BeginClass<TickDateTime>("DateTime")
      .Factory<&FromTicks>()
      .Factory<&FromDate>()
      .Factory<&FromParts>()
      .ReadOnly<&Now>("Now")
      .ReadOnly<&TickDateTime::Ticks>("Ticks")
      .ReadOnly<&TickDateTime::Year>("Year")
      .ReadOnly<&TickDateTime::Month>("Month")
      .ReadOnly<&TickDateTime::Day>("Day")
      .ReadOnly<&TickDateTime::Hour>("Hour")
      .ReadOnly<&TickDateTime::Minute>("Minute")
      .ReadOnly<&TickDateTime::Second>("Second")
      .ReadOnly<&TickDateTime::Date>("Date")
      .Function<&AddDays>("AddDays")
      .Function<&AddSeconds>("AddSeconds")
      .RawFunction("__eq", CompareDates<std::equal_to<>>)
      .RawFunction("__lt", CompareDates<std::less<>>)
      .RawFunction("__le", CompareDates<std::less_equal<>>)
      .RawFunction("__tostring", DateToString)
      .EndClass();
  r.DelegateFactory<void(std::shared_ptr<LuaByteDataBuffer>)>("Action_LuaByteDataBuffer");

  r.BeginModule("IO");
  r.BeginClass<engine::Stream>("Stream")
      .ReadOnly<&engine::Stream::Length>("Length")
      .Variable<&engine::Stream::Position, &engine::Stream::set_Position>("Position")
      .EndClass();
  r.EndModule();
}

void RegisterMemoryStream(luabind::Registrar& r) {
  r.BeginClass<engine::MemoryStream, engine::Stream>("MemoryStream")
      .Factory<&MemoryStreamOf>()
      .Function<&engine::MemoryStream::ToArray>("ToArray")
      .EndClass();
}

void RegisterBinaryReader(luabind::Registrar& r) {
  r.BeginClass<engine::BinaryReader>("BinaryReader")
      .Constructor<engine::BinaryReader, std::shared_ptr<engine::Stream>>()
      .ReadOnly<&engine::BinaryReader::BaseStream>("BaseStream")
      .EndClass();
}

}  // namespace binder
