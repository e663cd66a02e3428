// Script-facing components of the scripting bridge and the shell.

#include "client/scripting/binder/lua_binder.h"
#include "client/scripting/editor_data/serialized_data_for_lua.h"
#include "client/core/scheduler/cached_wenk_behaviour.h"
#include "client/core/scheduler/component_utilities.h"
#include "luabind/registrar.h"

namespace binder {

// Describes three component classes to the registrar, all based on engine::WenkBehaviour and none
// with a constructor, so scripts use instances they are given. The serialized data is offered
// through getters alone, which leaves scripts no way to write it by this binding. The other two
// classes expose variables.
void RegisterSerializedData(luabind::Registrar& r) {
  r.BeginClass<SerializedDataForLua, engine::WenkBehaviour>("SerializedDataForLua")
      .Function<&SerializedDataForLua::GetNumber>("GetNumber")
      .Function<&SerializedDataForLua::GetString>("GetString")
      .Function<&SerializedDataForLua::GetObject>("GetObject")
      .Function<&SerializedDataForLua::GetNumberList>("GetNumberList")
      .Function<&SerializedDataForLua::GetStringList>("GetStringList")
      .Function<&SerializedDataForLua::GetObjectList>("GetObjectList")
      .EndClass();
}

void RegisterCachedWenkBehaviour(luabind::Registrar& r) {
  // Either reference can be nil for a script. SyncRendererQueue names this class as its base.
  r.BeginClass<CachedWenkBehaviour, engine::WenkBehaviour>("CachedWenkBehaviour")
      .NullableVariable<&CachedWenkBehaviour::CachedTransform>("CachedTransform")
      .NullableVariable<&CachedWenkBehaviour::CachedGameObject>("CachedGameObject")
      .EndClass();
}

void RegisterLocalTag(luabind::Registrar& r) {
  using TemplatePlugins::Utility::LocalTag;
  // The C++ type is nested in TemplatePlugins::Utility, but the registered name is plain LocalTag.
  r.BeginClass<LocalTag, engine::WenkBehaviour>("LocalTag")
      .Variable<&LocalTag::Local_tag_int>("Local_tag_int")
      .Variable<&LocalTag::Local_tag_uint>("Local_tag_uint")
      .Variable<&LocalTag::Local_tag_name>("Local_tag_name")
      .EndClass();
}

}  // namespace binder
