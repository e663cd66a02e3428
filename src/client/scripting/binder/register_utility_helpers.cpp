// The helper library's families for resources, pooled objects, files and sound, and for text, numbers,
// time, device and reflection, added to the "LuaUtilityFunction" table that RegisterLuaUtilityFunction opens.

#include <memory>
#include <string>

#include "client/scripting/binder/date_time_crossing.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/assets/audio_clip.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "luabind/registrar.h"

namespace binder {

// Binds the helpers that need no object of their own: scripts call them as
// LuaUtilityFunction.name. In contrast to the AudioPlay wrappers, the three PlayAudio forms here
// return nothing, so a script gets no routine to run and simply makes the call. One argument
// selects the plain form; with two, a function selects the callback form and a transform the
// placed one. The casts are what separate these overloads in C++, since the bare name would be
// ambiguous.
void RegisterLuaUtilityHelpers(luabind::Registrar& r) {
  using U = LuaUtilityFunction;
  using Name = const std::string&;
  // The string must match the name used by the other helper families exactly, as it is what brings
  // them together in one table. Nil is marked as accepted for the first argument of PlayLoopAudio
  // and of BytesToString; PlayAudioInGameObject carries no such mark here, though its AudioPlay
  // counterpart does. The reflection entries use RawFunction because their argument lists vary in
  // length and type with the constructor or method being called, which a fixed C++ signature could
  // not describe; a function added there has to read its own arguments.
  r.BeginStaticClass("LuaUtilityFunction")
      // Files.
      .Function<&U::LoadFileBytes>("LoadFileBytes")
      .Function<&U::LoadFileString>("LoadFileString")
      .Function<&U::WriteAllBytes>("WriteAllBytes")
      .Function<&U::WriteAllText>("WriteAllText")
      // Pooled objects.
      .Function<&U::GetGOPoolGameObject>("GetGOPoolGameObject")
      .Function<&U::GetPoolGameObject>("GetPoolGameObject")
      .Function<&U::AddPoolGameObject>("AddPoolGameObject")
      .Function<&U::SetUserFlag>("SetUserFlag")
      .Function<&U::PoolIsUsing>("PoolIsUsing")
      .Function<&U::CleanGameObjectPool>("CleanGameObjectPool")
      // Sound: the three PlayAudio forms are told apart by the count and the kind of the second argument.
      .Function<static_cast<void (*)(Name)>(&U::PlayAudio)>("PlayAudio")
      .Function<static_cast<void (*)(Name, U::ClipCallback)>(&U::PlayAudio)>("PlayAudio")
      .Function<static_cast<void (*)(Name, std::shared_ptr<engine::Transform>)>(&U::PlayAudio)>("PlayAudio")
      .Function<&U::PlayAudios>("PlayAudios")
      .Function<&U::StopAudios>("StopAudios")
      .Function<&U::PlayAudioLoop>("PlayAudioLoop")
      .Function<&U::PlayAudioLoop2>("PlayAudioLoop2")
      .Function<&U::PlayAudioLoop3>("PlayAudioLoop3")
      .Function<&U::PlayFqzsAudioLoop2>("PlayFqzsAudioLoop2")
      .Function<&U::PlayLoopAudio, luabind::NilAt<1>>("PlayLoopAudio")
      .Function<&U::StopPlayLoopAudio>("StopPlayLoopAudio")
      .Function<&U::RePlayAudioLoop1>("RePlayAudioLoop1")
      .Function<&U::StopCurrentAudioLoop>("StopCurrentAudioLoop")
      .Function<&U::StopCurrentAudioLoop2>("StopCurrentAudioLoop2")
      .Function<&U::StopCurrentAudioLoop3>("StopCurrentAudioLoop3")
      .Function<&U::PlayAudioInGameObject>("PlayAudioInGameObject")
      .Function<&U::PlayQJVAudioInGameObject>("PlayQJVAudioInGameObject")
      .Function<&U::StopAudioInGameObject>("StopAudioInGameObject")
      .Function<&U::SetBgmVolume>("SetBgmVolume")
      // Text and bytes.
      .Function<&U::StringToUTF8Bytes>("StringToUTF8Bytes")
      .Function<&U::UTF8BytesToString>("UTF8BytesToString")
      .Function<&U::BytesToString, luabind::NilAt<1>>("BytesToString")
      .Function<&U::StringToASCIIBytes>("StringToASCIIBytes")
      .Function<&U::ASCIIBytesToString>("ASCIIBytesToString")
      .Function<&U::EscapeURL>("EscapeURL")
      .Function<&U::UnEscapeURL>("UnEscapeURL")
      .Function<&U::UnescapeDataString>("UnescapeDataString")
      // Numbers.
      .Function<&U::NumberToX2String>("NumberToX2String")
      .Function<&U::X2NumberAddBit>("X2NumberAddBit")
      .Function<&U::Millesimal>("Millesimal")
      .Function<&U::Round>("Round")
      .Function<&U::NumberToString>("NumberToString")
      // Time, counters and device.
      .Function<&U::GetEnvironmentTickCount>("GetEnvironmentTickCount")
      .Function<&U::GetCountDownTimeFormatStr>("GetCountDownTimeFormatStr")
      .Function<&U::GetUnixTime>("GetUnixTime")
      .Function<&U::GetDateTimeByUnixTime>("GetDateTimeByUnixTime")
      .Function<&U::GetDateStrByUnixTime>("GetDateStrByUnixTime")
      .Function<&U::SendNotification>("SendNotification")
      .Function<&U::GetProductName>("GetProductName")
      // Reflection: the arguments after the fixed ones go to the constructor or method.
      .RawFunction("GetType", &U::GetType)
      .RawFunction("StringToEnum", &U::StringToEnum)
      .RawFunction("ConvertType", &U::ConvertType)
      .RawFunction("CreateInstance", &U::CreateInstance)
      .RawFunction("InvokeStaticMethod_DefaultFlags", &U::InvokeStaticMethod_DefaultFlags)
      .RawFunction("InvokeStaticMethod", &U::InvokeStaticMethod)
      .RawFunction("InvokeMethod_DefaultFlags", &U::InvokeMethod_DefaultFlags)
      .RawFunction("InvokeMethod", &U::InvokeMethod)
      .EndClass();
}

}  // namespace binder
