// What the scripts reach of the resource loader, its task record and resource types, and the utility
// library's resource loading. The loader's tasks cross as routines that start when the script runs them.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/resources/manager/coroutine_param.h"
#include "client/resources/manager/local_res_type.h"
#include "client/resources/manager/resource_manager.h"
#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/tasks/routine.h"
#include "luabind/registrar.h"
#include "widgets/text/font_face.h"

namespace binder {

namespace {

using RM = ResourceManager;
using Routine = std::shared_ptr<engine::Routine>;
using Param = std::shared_ptr<CoroutineParam>;

// Gives the scripts' GetInstance a shared_ptr of the concrete type, matching the class that the
// registration below describes.
std::shared_ptr<RM> Instance() { return RM::GetInstance().SharedAs<RM>(); }

// The short script form: only a name and a param, with every other option left to the native
// method. The manager comes first as a raw pointer, so this free function can stand in for a
// member.
Routine LoadResourceShort(RM* rm, const std::string& name, Param param) {
  return engine::Routine::Of(rm->LoadResource(name, std::move(param)));
}
// Shares the script name LoadResource with the short form, and the two differ in argument count:
// two against seven, not counting the manager.
Routine LoadResourceFull(RM* rm, const std::string& name, Param param, bool bNoDelay, bool bInitialize,
                         bool bInitializeGame, bool checkCount, const std::string& extension) {
  // Routine::Of turns the native task into a shared handle, which is the type the StartCoroutine
  // wrappers of Commons accept.
  return engine::Routine::Of(
      rm->LoadResource(name, std::move(param), bNoDelay, bInitialize, bInitializeGame, checkCount, extension));
}
// The order differs from LoadResourceFull: loadDeps and action come before checkCount. Counting
// from name, checkCount is the sixth argument there and the eighth here, while the sixth here is
// loadDeps. Both are bools, so a call copied from one to the other can put the flag in the wrong
// place without a type error.
Routine LoadResourceBrige(RM* rm, const std::string& name, Param param, bool bNoDelay, bool bInitialize,
                          bool bInitializeGame, bool loadDeps, std::function<void()> action, bool checkCount,
                          const std::string& extension) {
  return engine::Routine::Of(rm->LoadResourceBrige(name, std::move(param), bNoDelay, bInitialize, bInitializeGame,
                                                   loadDeps, std::move(action), checkCount, extension));
}

}  // namespace

void RegisterResourceManager(luabind::Registrar& r) {
  // LoadResource and LoadResourceBrige must be bound through the wrappers above, since the native
  // methods return tasks and not routines.
  r.BeginClass<RM, engine::WenkBehaviour>("ResourceManager")
      .Function<&Instance>("GetInstance")
      .Function<&RM::Clear>("Clear")
      .Function<&RM::LoadFromCache>("LoadFromCache")
      .Function<&RM::GetResourcePath>("GetResourcePath")
      .Function<&RM::SetLoadingPriority>("SetLoadingPriority")
      .Function<&LoadResourceShort>("LoadResource")
      .Function<&LoadResourceFull>("LoadResource")
      .Function<&RM::InitShader>("InitShader")
      .Function<&RM::LoadFirstShader>("LoadFirstShader")
      .Function<&LoadResourceBrige>("LoadResourceBrige")
      .Function<&RM::RequestLabelChar, luabind::NilAt<1>>("RequestLabelChar")
      .Function<&RM::GetIOSPathBlurPath>("GetIOSPathBlurPath")
      .Function<&RM::IsSplitRes>("IsSplitRes")
      .NullableVariable<&RM::font_huakang>("font_huakang")
      .Variable<&RM::MorvelResourcesNotIncluded>("MorvelResourcesNotIncluded")
      .Variable<&RM::MAXLOAD>("MAXLOAD")
      .EndClass();
}

void RegisterCoroutineParam(luabind::Registrar& r) {
  // A script constructs this record, fills it in and passes it as the param argument of the load
  // calls. Only the param field is nullable; handle and handleWithParam are not marked so.
  r.BeginClass<CoroutineParam>("CoroutineParam")
      .Constructor<CoroutineParam>()
      .NullableVariable<&CoroutineParam::param>("param")
      .Variable<&CoroutineParam::handle>("handle")
      .Variable<&CoroutineParam::handleWithParam>("handleWithParam")
      .Variable<&CoroutineParam::actionID>("actionID")
      .Variable<&CoroutineParam::restype>("restype")
      .Variable<&CoroutineParam::fLoadBegin>("fLoadBegin")
      .Variable<&CoroutineParam::bOk>("bOk")
      .EndClass();
}

void RegisterLocalResType(luabind::Registrar& r) {
  using T = CS::LOCAL_RES_TYPE;
  // Each name is tied to its enumerator and not to a number, so renumbering the native enum needs
  // no change here. A new enumerator stays unknown to scripts until it is listed.
  r.BeginEnum<T>("LOCAL_RES_TYPE")
      .EnumValue("UNKNOWN", T::UNKNOWN)
      .EnumValue("AUDIO", T::AUDIO)
      .EnumValue("AUDIO_LOOP", T::AUDIO_LOOP)
      .EnumValue("AUDIO_LOOP_INGO", T::AUDIO_LOOP_INGO)
      .EnumValue("FISH", T::FISH)
      .EnumValue("EFFECT", T::EFFECT)
      .EnumValue("ATLAS", T::ATLAS)
      .EnumValue("FONT", T::FONT)
      .EnumValue("UI", T::UI)
      .EnumValue("TEXTURE", T::TEXTURE)
      .EnumValue("OTHERASSETS", T::OTHERASSETS)
      .EndEnum();
}

void RegisterLuaUtilityFunction(luabind::Registrar& r) {
  // LoadResource is bound directly here, with no wrapper making a routine as for the manager's
  // method of the same name.
  r.BeginStaticClass("LuaUtilityFunction")
      .Function<&LuaUtilityFunction::LoadResource>("LoadResource")
      .Function<&LuaUtilityFunction::SetObjectID, luabind::NilAt<1>>("SetObjectID")
      .Function<&LuaUtilityFunction::SetLuaWenkBehaviour>("SetLuaWenkBehaviour")
      .EndClass();
}

}  // namespace binder
