// The class library as the scripts see it (module "Std"): date-time and time-span values, the byte
// streams, files, the hash table, regular expressions and the library's call-back types.

#include <lua.hpp>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/files/safe_path.h"
#include "client/core/paths/common_variable_paths.h"
#include "client/scripting/binder/date_time_crossing.h"
#include "client/scripting/binder/regex_crossing.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/records/data_for_kesp.h"
#include "engine/collections/hashtable.h"
#include "engine/core/async_operation.h"
#include "engine/core/transform.h"
#include "engine/io/file_system.h"
#include "engine/io/stream.h"
#include "engine/text/regex.h"
#include "luabind/json_value.h"
#include "widgets/sprites2d/base_sprite.h"
#include "widgets/sprites2d/sprite_animator.h"
#include "luabind/registrar.h"

namespace binder {

namespace {

using hx::TickDateTime;
using hx::TickTimeSpan;

// A raw entry behind the wrappers' guard: a failure becomes a Lua error once the C++ frames are gone.
template <int (*Body)(lua_State*)>
int Guard(lua_State* L) {
  // A negative count means the body failed, and lua_error then raises the value on top of the
  // stack. Zero is a success with no results, as HashtableSet returns. Bodies that call Check are
  // registered through here, since a C++ exception must not travel through Lua's own frames; a new
  // raw entry that can throw needs the same wrapping.
  const int results = luabind::Guarded(L, Body);
  return results < 0 ? lua_error(L) : results;
}

TickDateTime FromTicks(int64_t ticks) { return TickDateTime(ticks); }
TickDateTime FromDate(int32_t year, int32_t month, int32_t day) { return TickDateTime::FromParts(year, month, day); }
TickDateTime FromParts(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  return TickDateTime::FromParts(year, month, day, hour, minute, second);
}
TickDateTime Now() { return TickDateTime::Now(); }
// The days are scaled to ticks in floating point and the cast drops any fraction of a tick toward
// zero. Part days and negative ones work: 1.5 adds a day and a half, -0.5 goes back twelve hours.
// The result is a new value and `self` stays as it was.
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
  // When either side is not a date-time, `both` is false and the answer is false for all three
  // comparisons, `<` and `<=` included, with no error raised.
  lua_pushboolean(L, both && Compare{}(a, b) ? 1 : 0);
  return 1;
}

// The layout is fixed and zero-padded and ignores the locale: five past nine and three seconds on
// 7 March 2024 gives "2024-03-07 09:05:03". That is 19 characters, well inside the buffer.
// Anything finer than a second is left out of the text.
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
std::shared_ptr<engine::MemoryStream> EmptyMemoryStream() { return std::make_shared<engine::MemoryStream>(); }

// date-time - date-time is a span, date-time +/- span a date-time, span +/- span a span.
int DateSubtract(lua_State* L) {
  const TickDateTime a = luabind::Stack<TickDateTime>::Check(L, 1, 1);
  // The type of the second operand picks the result. 10 March minus 7 March pushes a span of three
  // days; 10 March minus a span of three days pushes the date-time 7 March. Whatever is not a
  // date-time must pass the check as a span.
  if (luabind::Stack<TickDateTime>::Is(L, 2, true)) {
    luabind::Stack<TickTimeSpan>::Push(L, a - luabind::Stack<TickDateTime>::Check(L, 2, 2));
  } else {
    luabind::Stack<TickDateTime>::Push(L, a - luabind::Stack<TickTimeSpan>::Check(L, 2, 2));
  }
  return 1;
}
int DateAdd(lua_State* L) {
  // The date-time is looked for in slot 1 and otherwise expected in slot 2, with the span taken
  // from the other slot. Two date-times have no sum: the second one is then checked as a span.
  const bool dateFirst = luabind::Stack<TickDateTime>::Is(L, 1, true);
  const TickDateTime date = luabind::Stack<TickDateTime>::Check(L, dateFirst ? 1 : 2, dateFirst ? 1 : 2);
  const TickTimeSpan span = luabind::Stack<TickTimeSpan>::Check(L, dateFirst ? 2 : 1, dateFirst ? 2 : 1);
  luabind::Stack<TickDateTime>::Push(L, date + span);
  return 1;
}
// Op is std::plus<> or std::minus<>, so one body serves both operators. Both operands must be
// spans, and the result is pushed as a new one.
template <typename Op>
int SpanArithmetic(lua_State* L) {
  luabind::Stack<TickTimeSpan>::Push(
      L, Op{}(luabind::Stack<TickTimeSpan>::Check(L, 1, 1), luabind::Stack<TickTimeSpan>::Check(L, 2, 2)));
  return 1;
}
template <typename Compare>
int CompareSpans(lua_State* L) {
  const bool both = luabind::Stack<TickTimeSpan>::Is(L, 1, true) && luabind::Stack<TickTimeSpan>::Is(L, 2, true);
  // The && stops early, so the operands are read as spans only once both are known to be spans;
  // otherwise the answer is false.
  lua_pushboolean(L, both && Compare{}(luabind::Stack<TickTimeSpan>::Get(L, 1), luabind::Stack<TickTimeSpan>::Get(L, 2))
                         ? 1
                         : 0);
  return 1;
}
int SpanToString(lua_State* L) {
  const TickTimeSpan span = luabind::Stack<TickTimeSpan>::Get(L, 1);
  const int64_t ticks = span.Ticks();
  // The sign is taken off here and printed separately, so that the parts below come out positive
  // and a minus does not appear in every field. Negating as unsigned avoids signed overflow, which
  // would be undefined.
  const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  const TickTimeSpan positive(static_cast<int64_t>(magnitude));
  char text[48];
  // The day part is written only when there is one: 3725 seconds gives "01:02:05", while minus
  // 90061 seconds gives "-1.01:01:01". The sign comes from the ticks and not from the printed
  // parts, so half a second below zero reads "-00:00:00".
  if (positive.Days() != 0) {
    std::snprintf(text, sizeof text, "%s%d.%02d:%02d:%02d", ticks < 0 ? "-" : "", positive.Days(), positive.Hours(),
                  positive.Minutes(), positive.Seconds());
  } else {
    std::snprintf(text, sizeof text, "%s%02d:%02d:%02d", ticks < 0 ? "-" : "", positive.Hours(), positive.Minutes(),
                  positive.Seconds());
  }
  lua_pushstring(L, text);
  return 1;
}
TickTimeSpan SpanFromTicks(int64_t ticks) { return TickTimeSpan(ticks); }
TickTimeSpan SpanFromHms(int32_t h, int32_t m, int32_t s) { return TickTimeSpan::FromParts(0, h, m, s); }
TickTimeSpan SpanFromDhms(int32_t d, int32_t h, int32_t m, int32_t s) { return TickTimeSpan::FromParts(d, h, m, s); }

// Script paths: read anywhere (package files stay readable); written, copied to or deleted only inside
// the data folder.
std::string Writable(const std::string& path) {
  // ConfineToRootOrThrow throws for a path it will not place under the data folder. As the call
  // sits in the argument list of each file operation below, the throw comes before the disk is
  // touched. The operation must use the path returned here, not the one the script gave. Any new
  // entry that writes, moves or deletes has to go through this function too.
  return hx::ConfineToRootOrThrow(CommonVariablePaths::PersistentDataPath(), path).string();
}
void FileWriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  engine::File::WriteAllBytes(Writable(path), bytes);
}
void FileWriteAllText(const std::string& path, const std::string& text) { engine::File::WriteAllText(Writable(path), text); }
void FileAppendAllText(const std::string& path, const std::string& text) {
  engine::File::AppendAllText(Writable(path), text);
}
void FileDelete(const std::string& path) { engine::File::Delete(Writable(path)); }
void FileCopy(const std::string& from, const std::string& to, bool overwrite) {
  // Only the target is confined. A script can copy a package file into the data folder, but not a
  // file from there back into the package.
  engine::File::Copy(from, Writable(to), overwrite);
}
// The entry's full name goes through the same check as File.Delete, so an object made for a file
// outside the data folder can be inspected but not deleted. FileInfo is registered with
// FileSystemInfo as its base, so this covers it as well.
void EntryDelete(engine::FileSystemInfo* entry) { engine::File::Delete(Writable(entry->FullName())); }
std::shared_ptr<engine::FileInfo> NewFileInfo(const std::string& path) { return std::make_shared<engine::FileInfo>(path); }

// The hash table's values cross as JSON-shaped script values (nil removes a key).
int HashtableSet(lua_State* L) {
  auto* table = luabind::CheckSelf<engine::Hashtable>(L);
  // The table itself is in stack slot 1, the key in slot 2 and the value in slot 3. The key's
  // argument number is given as 1 because it is the first one after the table.
  table->Set(luabind::Stack<std::string>::Check(L, 2, 1), luabind::ReadJson(L, 3));
  return 0;
}
int HashtableAdd(lua_State* L) {
  auto* table = luabind::CheckSelf<engine::Hashtable>(L);
  table->Add(luabind::Stack<std::string>::Check(L, 2, 1), luabind::ReadJson(L, 3));
  return 0;
}
// The value is returned as a copy. A script that changes a nested value it got from here must call
// Set to store the change.
nlohmann::json HashtableGet(const engine::Hashtable* table, const std::string& key) { return table->Get(key); }
// The list is a new copy at each read, so a script can add or remove entries while it walks the
// keys it already has.
std::shared_ptr<std::vector<std::string>> HashtableKeys(const engine::Hashtable* table) {
  return std::make_shared<std::vector<std::string>>(table->Keys());
}

std::shared_ptr<engine::Regex> NewRegex(const std::string& pattern) { return std::make_shared<engine::Regex>(pattern); }
bool RegexIsMatch(const engine::Regex* re, const std::string& input) { return re->IsMatch(input); }
engine::RegexMatch RegexMatchOf(const engine::Regex* re, const std::string& input) { return re->Match(input); }
std::string RegexReplace(const engine::Regex* re, const std::string& input, const std::string& replacement) {
  return re->Replace(input, replacement);
}
// The script's function is called for each match and the text it returns takes the match's place.
// It receives the match as the table described in regex_crossing.h. The evaluator is captured by
// reference, which is enough because Replace returns the finished text and needs no call
// afterwards.
std::string RegexReplaceEach(const engine::Regex* re, const std::string& input,
                             std::function<std::string(engine::RegexMatch)> evaluator) {
  return re->Replace(input, [&evaluator](const engine::RegexMatch& m) { return evaluator(m); });
}
std::shared_ptr<std::vector<std::string>> RegexSplit(const engine::Regex* re, const std::string& input) {
  return std::make_shared<std::vector<std::string>>(re->Split(input));
}
// The static forms take the input first and the pattern second, as in IsMatch("abc12", "[0-9]+").
// They build a new Regex at every call, so a script that uses one pattern many times does better
// to keep a Regex object.
bool RegexStaticIsMatch(const std::string& input, const std::string& pattern) { return engine::Regex(pattern).IsMatch(input); }
std::string RegexStaticReplace(const std::string& input, const std::string& pattern, const std::string& replacement) {
  return engine::Regex(pattern).Replace(input, replacement);
}

using widgets::sprites2d::BaseSprite;
using widgets::sprites2d::SpriteAnimationClip;
using widgets::sprites2d::SpriteAnimator;

}  // namespace

void RegisterClassLibrary(luabind::Registrar& r) {
  // The three factories differ in argument count: one for ticks, three for a date, six for a date
  // with a time. Now is a property whose function takes no object, unlike the others here. Lua has
  // no metamethods for `>` and `>=`; it swaps the operands and uses `__lt` and `__le`, so the
  // three comparisons registered here are enough.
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
      .RawFunction("__sub", Guard<DateSubtract>)
      .RawFunction("__add", Guard<DateAdd>)
      .EndClass();
  // The factories again differ in argument count: one for ticks, three for hours, minutes and
  // seconds, four with days in front. TimeSpan(2, 30, 0) is two and a half hours, and TimeSpan(1,
  // 2, 30, 0) is a day more.
  r.BeginClass<TickTimeSpan>("TimeSpan")
      .Factory<&SpanFromTicks>()
      .Factory<&SpanFromHms>()
      .Factory<&SpanFromDhms>()
      .Function<&TickTimeSpan::FromSeconds>("FromSeconds")
      .Function<&TickTimeSpan::FromMilliseconds>("FromMilliseconds")
      .ReadOnly<&TickTimeSpan::Ticks>("Ticks")
      .ReadOnly<&TickTimeSpan::Days>("Days")
      .ReadOnly<&TickTimeSpan::Hours>("Hours")
      .ReadOnly<&TickTimeSpan::Minutes>("Minutes")
      .ReadOnly<&TickTimeSpan::Seconds>("Seconds")
      .ReadOnly<&TickTimeSpan::Milliseconds>("Milliseconds")
      .ReadOnly<&TickTimeSpan::TotalDays>("TotalDays")
      .ReadOnly<&TickTimeSpan::TotalHours>("TotalHours")
      .ReadOnly<&TickTimeSpan::TotalMinutes>("TotalMinutes")
      .ReadOnly<&TickTimeSpan::TotalSeconds>("TotalSeconds")
      .ReadOnly<&TickTimeSpan::TotalMilliseconds>("TotalMilliseconds")
      .RawFunction("__eq", CompareSpans<std::equal_to<>>)
      .RawFunction("__lt", CompareSpans<std::less<>>)
      .RawFunction("__le", CompareSpans<std::less_equal<>>)
      .RawFunction("__add", Guard<SpanArithmetic<std::plus<>>>)
      .RawFunction("__sub", Guard<SpanArithmetic<std::minus<>>>)
      .RawFunction("__tostring", SpanToString)
      .EndClass();
  // It has no members for scripts; it is registered because Stream and FileSystemInfo below name
  // it as their base.
  r.BeginClass<engine::RemotingObject>("RemotingObject").EndClass();

  using Operation = std::shared_ptr<engine::AsyncOperation>;
  using TransformPtr = std::shared_ptr<engine::Transform>;
  // The template argument is the C++ signature a script function is wrapped in, and the string is
  // the name scripts use for it. One signature may stand under two names, as with
  // Action_AsyncOperation and AsyncCallback.
  r.DelegateFactory<void()>("Action");
  r.DelegateFactory<bool(int32_t)>("Predicate_int");
  r.DelegateFactory<void(int32_t)>("Action_int");
  r.DelegateFactory<int32_t(int32_t, int32_t)>("Comparison_int");
  r.DelegateFactory<int32_t(int32_t)>("Func_int_int");
  r.DelegateFactory<void(Operation)>("Action_AsyncOperation");
  r.DelegateFactory<void(float)>("Action_float");
  r.DelegateFactory<void(std::shared_ptr<engine::Object>)>("Action_object");
  r.DelegateFactory<int32_t(TransformPtr, TransformPtr)>("Comparison_Transform");
  r.DelegateFactory<void(std::shared_ptr<LuaByteDataBuffer>)>("Action_LuaByteDataBuffer");
  r.DelegateFactory<void(std::string)>("Action_string");
  // The class library's asynchronous calls report through the engine's operation.
  r.DelegateFactory<void(Operation)>("AsyncCallback");
  // The sprite types are passed as raw pointers, which hold no share in the object, unlike the
  // shared pointers used for operations and transforms above.
  r.DelegateFactory<void(SpriteAnimator*, SpriteAnimationClip*)>("Action_ZeltSpriteAnimator_ZeltSpriteAnimationClip");
  r.DelegateFactory<void(SpriteAnimator*, SpriteAnimationClip*, int32_t)>(
      "Action_ZeltSpriteAnimator_ZeltSpriteAnimationClip_int");
  r.DelegateFactory<void(BaseSprite*)>("Action_ZeltBaseSprite");

  r.BeginModule("IO");
  // The reading functions are bound straight to the engine, while those that change the disk are
  // bound to the wrappers above. Binding an engine writer here directly would skip the data-folder
  // check.
  r.BeginStaticClass("File")
      .Function<&engine::File::Exists>("Exists")
      .Function<&engine::File::ReadAllBytes>("ReadAllBytes")
      .Function<&engine::File::ReadAllText>("ReadAllText")
      .Function<&FileWriteAllBytes>("WriteAllBytes")
      .Function<&FileWriteAllText>("WriteAllText")
      .Function<&FileAppendAllText>("AppendAllText")
      .Function<&FileDelete>("Delete")
      .Function<&FileCopy>("Copy")
      .EndClass();
  r.BeginClass<engine::Stream, engine::RemotingObject>("Stream")
      .ReadOnly<&engine::Stream::Length>("Length")
      .Variable<&engine::Stream::Position, &engine::Stream::set_Position>("Position")
      .ReadOnly<&engine::Stream::CanWrite>("CanWrite")
      .EndClass();
  r.BeginClass<engine::FileSystemInfo, engine::RemotingObject>("FileSystemInfo")
      .ReadOnly<&engine::FileSystemInfo::Name>("Name")
      .ReadOnly<&engine::FileSystemInfo::FullName>("FullName")
      .ReadOnly<&engine::FileSystemInfo::Extension>("Extension")
      .ReadOnly<&engine::FileSystemInfo::Exists>("Exists")
      .Function<&EntryDelete>("Delete")
      .EndClass();
  r.EndModule();

  r.BeginModule("Text");
  r.BeginModule("RegularExpressions");
  // The signature matches the evaluator parameter of RegexReplaceEach. Each BeginModule needs its
  // own EndModule, hence the two in a row that close the inner module and then Text.
  r.DelegateFactory<std::string(engine::RegexMatch)>("MatchEvaluator");
  r.EndModule();
  r.EndModule();

  r.BeginModule("Collections");
  // Add and Set are raw entries because their value can have any JSON shape and is read from the
  // stack by ReadJson; the remaining members have fixed types and use the typed binding.
  r.BeginClass<engine::Hashtable>("Hashtable")
      .Constructor<engine::Hashtable>()
      .RawFunction("Add", Guard<HashtableAdd>)
      .RawFunction("Set", Guard<HashtableSet>)
      .Function<&HashtableGet>("Get")
      .Function<&engine::Hashtable::ContainsKey>("ContainsKey")
      .Function<&engine::Hashtable::Remove>("Remove")
      .Function<&engine::Hashtable::Clear>("Clear")
      .ReadOnly<&engine::Hashtable::Count>("Count")
      .ReadOnly<&HashtableKeys>("Keys")
      .EndClass();
  r.EndModule();
}

void RegisterMemoryStream(luabind::Registrar& r) {
  // Its base, Stream, is registered in RegisterClassLibrary and supplies Length, Position and
  // CanWrite.
  r.BeginClass<engine::MemoryStream, engine::Stream>("MemoryStream")
      .Factory<&MemoryStreamOf>()
      .Factory<&EmptyMemoryStream>()
      .Function<&engine::MemoryStream::ToArray>("ToArray")
      .EndClass();
}

void RegisterBinaryReader(luabind::Registrar& r) {
  // The constructor takes the base Stream type, so a MemoryStream can be passed. Values carry no
  // type in the method's result, so a script must read them in the order and with the types they
  // were written: ReadInt32 for WriteInt32, and so on.
  r.BeginClass<engine::BinaryReader>("BinaryReader")
      .Constructor<engine::BinaryReader, std::shared_ptr<engine::Stream>>()
      .ReadOnly<&engine::BinaryReader::BaseStream>("BaseStream")
      .Function<&engine::BinaryReader::ReadByte>("ReadByte")
      .Function<&engine::BinaryReader::ReadBytes>("ReadBytes")
      .Function<&engine::BinaryReader::ReadBoolean>("ReadBoolean")
      .Function<&engine::BinaryReader::ReadInt32>("ReadInt32")
      .Function<&engine::BinaryReader::ReadInt64>("ReadInt64")
      .Function<&engine::BinaryReader::ReadSingle>("ReadSingle")
      .Function<&engine::BinaryReader::ReadDouble>("ReadDouble")
      .EndClass();
}

void RegisterBinaryWriter(luabind::Registrar& r) {
  using engine::BinaryWriter;
  // The type is part of each method's name because a Lua number does not say whether 5 is meant as
  // a byte, an integer or a floating-point value.
  r.BeginClass<BinaryWriter>("BinaryWriter")
      .Constructor<BinaryWriter, std::shared_ptr<engine::Stream>>()
      .ReadOnly<&BinaryWriter::BaseStream>("BaseStream")
      .Function<&BinaryWriter::Write>("Write")
      .Function<&BinaryWriter::WriteByte>("WriteByte")
      .Function<&BinaryWriter::WriteBoolean>("WriteBoolean")
      .Function<&BinaryWriter::WriteInt32>("WriteInt32")
      .Function<&BinaryWriter::WriteInt64>("WriteInt64")
      .Function<&BinaryWriter::WriteSingle>("WriteSingle")
      .Function<&BinaryWriter::WriteDouble>("WriteDouble")
      .EndClass();
}

void RegisterFileInfo(luabind::Registrar& r) {
  using engine::FileInfo;
  // Name, FullName, Extension, Exists and the confined Delete come from the base, FileSystemInfo;
  // only the two file-specific properties are added here.
  r.BeginClass<FileInfo, engine::FileSystemInfo>("FileInfo")
      .Factory<&NewFileInfo>()
      .ReadOnly<&FileInfo::Length>("Length")
      .ReadOnly<&FileInfo::DirectoryName>("DirectoryName")
      .EndClass();
}

void RegisterRegex(luabind::Registrar& r) {
  // Overloads under one name are told apart by argument types, not just by count. All three forms
  // of Replace take three values from Lua: a Regex or a string in the first place separates the
  // object form from the static one, and a string or a function in the last place separates fixed
  // text from an evaluator. Keep these types distinct when adding another form.
  r.BeginClass<engine::Regex>("Regex")
      .Factory<&NewRegex>()
      .ReadOnly<&engine::Regex::pattern>("Pattern")
      .Function<&RegexIsMatch>("IsMatch")
      .Function<&RegexStaticIsMatch>("IsMatch")
      .Function<&RegexMatchOf>("Match")
      .Function<&RegexReplace>("Replace")
      .Function<&RegexReplaceEach>("Replace")
      .Function<&RegexStaticReplace>("Replace")
      .Function<&RegexSplit>("Split")
      .EndClass();
}

}  // namespace binder
